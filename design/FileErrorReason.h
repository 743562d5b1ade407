#pragma once

// The one-line reason, in Russian (UTF-8), that the file error box shows below its text.
const char *FileErrorReason(int errorNumber);
inline constexpr const char *kNotRegularFileReason = "Это не обычный файл.";
inline constexpr const char *kNotDesignFileReason = "Это не файл рисунка купола.";
// A file far larger than any design, or one that grows while it is read: Open stops at its limit.
inline constexpr const char *kTooLargeDesignReason = "Файл слишком велик для рисунка купола.";

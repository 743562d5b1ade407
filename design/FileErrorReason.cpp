#include "design/FileErrorReason.h"

#include <cerrno>

const char *FileErrorReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return "На диске нет свободного места.";
    case EACCES:
    case EPERM:
        return "Нет прав доступа.";
    case ENOENT:
        return "Нет такого файла или папки.";
    case ENOTDIR:
        return "Часть пути не является папкой.";
    case EISDIR:
        return "Это папка, а не файл.";
    case EROFS:
        return "Диск доступен только для чтения.";
    case ENAMETOOLONG:
        return "Слишком длинное имя файла.";
    case ELOOP:
        return "Слишком много символических ссылок.";
    case EMFILE:
    case ENFILE:
        return "Открыто слишком много файлов.";
    case EFBIG:
        return "Файл слишком велик.";
    case EBUSY:
    case ETXTBSY:
        return "Файл занят.";
    case EIO:
        return "Ошибка ввода-вывода.";
    default:
        return "Системная ошибка.";
    }
}

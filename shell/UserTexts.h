#pragma once

#include "disk/FileErrorReason.h"
#include "model/PanelDescription.h"

#include <QString>

// The words for what the core reports, in the loaded language: Russian as the program has always said
// it, English from the translation.

// The one line the file error box shows below its text: "На диске нет свободного места."
QString FileErrorText(FileErrorReason reason);
// Empty when there is no error.
QString FileErrorText(const FileError &error);

// A panel as the pointer names it: "3T — верхняя панель, секция 3: NBL, темно синий".
QString PanelText(const PanelDescription &panel);

// A fabric as the pointer names it on its swatch: "NBL, темно синий".
QString FabricText(int paletteRow);

// The fabric's name in the loaded language, with the marks the legend explains: the palette's Russian
// name, or its English one followed by the same asterisks.
QString FabricName(int paletteRow);

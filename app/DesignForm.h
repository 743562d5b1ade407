#pragma once

#include "app/FormPrinter.h"

#include <QString>

#include <ctime>
#include <functional>
#include <string>

class CCanopyDesign;
class DesignDisk;
class QPrinter;

// The one way the order form of the open design becomes a PDF file, for the window's Print, the
// preview's Print, the mail to the maker and the command line alike: the shown kind's form with the
// pages asked for, dated `localTime`, printed on
// `printer` (made ready by PrepareFormPrinter) and written as WriteFormFile writes a form; `finish` may
// change the file's bytes before they replace the old file. Empty when written; else the reason.
// Qt's printer comes with its widgets, so this lives with them, though it shows none.
QString WriteDesignForm(DesignDisk &disk, QPrinter &printer, const std::string &path,
                        const CCanopyDesign &design, const std::tm &localTime, FormPages pages,
                        const std::function<bool(std::string &)> &finish = {});

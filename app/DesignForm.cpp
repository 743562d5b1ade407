#include "app/DesignForm.h"

#include "app/FormFile.h"
#include "model/CanopyDesign.h"

#include <QPrinter>

QString WriteDesignForm(DesignDisk &disk, QPrinter &printer, const std::string &path,
                        const CCanopyDesign &design, const std::tm &localTime, FormPages pages,
                        const std::function<bool(std::string &)> &finish)
{
    const auto print = [&](QPrinter &draft) { return PrintFormOn(draft, design, localTime, pages); };
    return WriteFormFile(disk, printer, path, print, finish);
}

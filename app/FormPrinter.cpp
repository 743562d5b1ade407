#include "app/FormPrinter.h"

#include "model/CanopyDesign.h"
#include "order/OrderForm.h"
#include "shell/PicturePage.h"
#include "shell/PrinterPage.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

void PrepareFormPrinter(QPrinter &printer)
{
    printer.setDocName(QStringLiteral("Canopy"));
}

QString ProposedFormFile(const QString &designPath)
{
    if (designPath.isEmpty())
        return QDir::home().filePath(QStringLiteral("Canopy.pdf"));
    const QFileInfo design(designPath);
    const QString base = design.completeBaseName();
    const bool keepWholeName =
        base.isEmpty() || design.suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
    return design.absoluteDir().filePath((keepWholeName ? design.fileName() : base) + QStringLiteral(".pdf"));
}

void ProposeOutputFile(QPrinter &printer, const QString &path)
{
    // Naming a PDF file turns the printer into the PDF printer; naming its printer again turns it back and
    // keeps the file name. Without a printer it was the PDF printer already.
    const QString printerName = printer.printerName();
    printer.setOutputFileName(path);
    printer.setPrinterName(printerName);
}

bool PrintFormOn(QPrinter &printer, const CCanopyDesign &design, const std::tm &localTime, FormPages pages)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    {
        PrinterPage page(painter);
        PrintOrderForm(page, design.Details(), design.Canopies(), design.ShownKind(), localTime);
    }
    bool printed = true;
    if (pages == FormPages::WithPicture) {
        printed = printer.newPage();
        if (printed)
            DrawPicturePage(painter, LayOutPicturePage(painter, design));
    }
    return painter.end() && printed;
}

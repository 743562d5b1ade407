#include "app/FormPrinter.h"

#include "app/PrinterPage.h"
#include "order/OrderForm.h"

#include <QPainter>
#include <QPrinter>

void PrepareFormPrinter(QPrinter &printer)
{
    printer.setDocName(QStringLiteral("Canopy"));
}

bool PrintFormOn(QPrinter &printer, const OrderDetails &details, const CCanopySet &canopies, CanopyKind kind,
                 const std::tm &localTime)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    PrinterPage page(painter);
    PrintOrderForm(page, details, canopies, kind, localTime);
    return painter.end();
}

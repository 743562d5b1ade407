#pragma once

#include "canopy/Colour.h"
#include "order/OrderDetails.h"

#include <ctime>

class CCanopySet;
class QPrinter;

// The printer every order form goes to, whatever shows it: the print dialog, the preview, a PDF file of
// the command line. High resolution, document "Canopy".
void PrepareFormPrinter(QPrinter &printer);

// Prints the one-page order form on the printer through the order form's page. False when the printer
// could not begin, as with a PDF file that cannot be written.
bool PrintFormOn(QPrinter &printer, const OrderDetails &details, const CCanopySet &canopies, CanopyKind kind,
                 const std::tm &localTime);

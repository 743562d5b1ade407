#pragma once

#include <QString>

#include <ctime>

class CCanopyDesign;
class QPrinter;

// What the form holds: its one page, or that page and the canopy's picture on a second (PicturePage).
enum class FormPages { FormOnly, WithPicture };

// The printer every order form goes to, whatever shows it: the print dialog, the preview, a PDF file of
// the command line. High resolution, document "Canopy".
void PrepareFormPrinter(QPrinter &printer);

// The PDF file the print dialog proposes for the form of a design: in the design's folder and named
// after it, or Canopy.pdf in the home folder when the design has no file. Never the design itself.
QString ProposedFormFile(const QString &designPath);

// Makes the print dialog propose the PDF file at path for printing to a file, without choosing it: the
// printer stays the one it was, and the dialog shows the same printer first.
void ProposeOutputFile(QPrinter &printer, const QString &path);

// Prints the order form of the design's shown kind on the printer through the order form's page, and the
// picture page after it when asked; the first page is the same either way. False when the printer could
// not begin, as with a PDF file that cannot be written.
bool PrintFormOn(QPrinter &printer, const CCanopyDesign &design, const std::tm &localTime, FormPages pages);

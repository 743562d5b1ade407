#pragma once

#include <QString>

#include <functional>
#include <string>

class DesignDisk;
class QPrinter;

// Where the draft of a form file is printed. In memory unless the system has no such file; beside the
// file it replaces, under the program's own temporary name, otherwise.
enum class FormDraft { InMemory, BesideFile };

// Prints a form to the PDF file `path` the way Save writes a design, since the printer writes its file
// as it goes and reports no failed write: `print` prints on the printer to a draft, the draft is taken
// only when it is whole (it ends as every PDF ends), `finish` (when given) may change its bytes, and it
// then replaces the file through `disk`. The printer's output file is the draft while `print` runs and
// `path` again after it. Empty when written; else the reason, and the old file is as it was. The draft
// never lands in the temporary folder, so a full or missing one is no reason for a form to fail.
QString WriteFormFile(DesignDisk &disk, QPrinter &printer, const QString &path,
                      const std::function<bool(QPrinter &)> &print,
                      const std::function<bool(std::string &)> &finish = {},
                      FormDraft where = FormDraft::InMemory);
// The same for a path given as the bytes of its name, as the command line takes it: a name that is no
// UTF-8 is written as it was given.
QString WriteFormFile(DesignDisk &disk, QPrinter &printer, const std::string &path,
                      const std::function<bool(QPrinter &)> &print,
                      const std::function<bool(std::string &)> &finish = {},
                      FormDraft where = FormDraft::InMemory);

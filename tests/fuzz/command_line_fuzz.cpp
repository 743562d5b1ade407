#include "shell/CommandLine.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <glib.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A promise of the reader broken: the line that says which, then the fuzzer's report of the input.
void Require(bool holds, unsigned line = __builtin_LINE())
{
    if (holds)
        return;
    std::fprintf(stderr, "%s:%u: promise broken\n", __FILE__, line);
    std::abort();
}

// Whether the text reads as one line a terminal shows as written: no control character but the line
// ends it is given, nothing that ends a line otherwise, and no character that stands for bytes of no
// UTF-8 unless the arguments held that character themselves.
bool Plain(const QString &text, bool replacementGiven)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\n') || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029)
            return false;
        if (u == 0xfffd && !replacementGiven)
            return false;
    }
    return true;
}

} // namespace

// The folder the arguments' relative names are looked up in: empty, so that nothing of the machine's is
// taken for a design or an output.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static QByteArray folder = QDir::tempPath().toUtf8() + "/command-line-fuzz-XXXXXX";
    Require(g_mkdtemp(folder.data()) != nullptr && chdir(folder.constData()) == 0);
    return 0;
}

// Any arguments may be given: the bytes are cut into arguments at each NUL, as the system hands them.
// A wrong line is refused with status 2 in one line and the hint, whatever the arguments held; every
// value taken is within its bounds; and a language main takes first is one the whole line takes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> arguments{"tovrila"};
    for (std::size_t start = 0; start <= bytes.size();) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        arguments.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    if (size == 0)
        arguments.pop_back();

    ProgramSetting setting;
    setting.version = QStringLiteral("1.0.0");
    setting.copyright = QStringLiteral("Copyright (c) 2026 Tovrila developers");
    setting.display = false;
    const CommandLine line = ParseCommandLine(arguments, setting);
    // Read first, by main, to choose the language the rest is told in: never more than the line itself.
    const std::optional<UiLanguage> language = LanguageOption(arguments);
    Require(!language || line.action != CommandLine::Action::Exit || line.status != 2 ||
            !line.text.contains(QLatin1String("«--lang»")));
    const bool replacementGiven = bytes.find("\xef\xbf\xbd") != std::string::npos;

    Require(line.scale >= 1 && line.scale <= 16);
    Require(line.processes >= 0 && line.processes <= 1024);
    switch (line.action) {
    case CommandLine::Action::Exit:
        Require(line.status >= 0 && line.status <= 2 && line.text.endsWith(QLatin1Char('\n')));
        if (line.status == 2) {
            Require(line.text.count(QLatin1Char('\n')) == 2 &&
                    line.text.startsWith(QLatin1String("tovrila: ")));
            Require(line.text.section(QLatin1Char('\n'), 1, 1).contains(QLatin1String("tovrila --help")));
            Require(Plain(line.text, replacementGiven));
        } else if (line.status == 1) {
            Require(line.text.count(QLatin1Char('\n')) == 1);
        }
        break;
    case CommandLine::Action::Run:
        // Without a display the window runs only on a platform the line names.
        Require(line.jobs.empty());
        break;
    case CommandLine::Action::Thumbnail:
        Require(line.thumbnailSize >= 1 && line.thumbnailSize <= 4096 && line.jobs.size() == 1);
        // A design of an empty name is refused by the run, as a missing file; its output is never empty.
        Require(!line.jobs[0].picture.empty() && line.jobs[0].form.empty());
        break;
    case CommandLine::Action::Batch:
        Require(!line.jobs.empty() && line.thumbnailSize == 0);
        for (const BatchJob &job : line.jobs)
            Require(!job.form.empty() || !job.picture.empty());
        break;
    }
    return 0;
}

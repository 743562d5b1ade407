#include "desktopfiles/RecentlyUsedXbel.h"

#include "support/OtherProgramsXbel.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <glib.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string kBookmarkNs = "http://www.freedesktop.org/standards/desktop-bookmarks";
const std::string kMimeNs = "http://www.freedesktop.org/standards/shared-mime-info";

constexpr std::int64_t kNow = 1773480605250; // 2026-03-14T09:30:05.250Z
const std::string kNowText = "2026-03-14T09:30:05.250000Z";

using Lines = std::vector<std::string>;

// What GLib's markup reader reports, gathered into the lines of Outline.
struct OutlineReader {
    Lines lines;
    // The prefixes bound at each open element; "" is the default namespace.
    std::vector<std::map<std::string, std::string>> scopes{{}};

    std::string Indent() const { return std::string((scopes.size() - 1) * 2, ' '); }

    static void Start(GMarkupParseContext *, const char *name, const char **names, const char **values,
                      gpointer self, GError **)
    {
        auto &reader = *static_cast<OutlineReader *>(self);
        std::map<std::string, std::string> scope = reader.scopes.back();
        Lines attributes;
        for (int i = 0; names[i]; ++i) {
            const std::string attribute = names[i];
            if (attribute == "xmlns" || attribute.starts_with("xmlns:")) {
                const std::string prefix = attribute == "xmlns" ? "" : attribute.substr(6);
                scope[prefix] = values[i];
                attributes.push_back("xmlns:" + prefix + '=' + values[i]);
            } else {
                attributes.push_back(attribute + '=' + values[i]);
            }
        }
        std::sort(attributes.begin(), attributes.end());
        const std::string element = name;
        const std::string::size_type colon = element.find(':');
        const std::string prefix = colon == std::string::npos ? "" : element.substr(0, colon);
        const auto bound = scope.find(prefix);
        std::string line = reader.Indent() + '{' + (bound == scope.end() ? "" : bound->second) + '}' +
                           element.substr(colon == std::string::npos ? 0 : colon + 1) + ' ';
        for (std::size_t i = 0; i < attributes.size(); ++i)
            line += (i ? " " : "") + attributes[i];
        reader.lines.push_back(line);
        reader.scopes.push_back(std::move(scope));
    }
    static void End(GMarkupParseContext *, const char *, gpointer self, GError **)
    {
        static_cast<OutlineReader *>(self)->scopes.pop_back();
    }
    static void Text(GMarkupParseContext *, const char *text, gsize size, gpointer self, GError **)
    {
        auto &reader = *static_cast<OutlineReader *>(self);
        const std::string bytes(text, size);
        if (bytes.find_first_not_of(" \t\r\n") != std::string::npos)
            reader.lines.push_back(reader.Indent() + "text " + bytes);
    }
    static void Passthrough(GMarkupParseContext *, const char *text, gsize size, gpointer self, GError **)
    {
        auto &reader = *static_cast<OutlineReader *>(self);
        const std::string bytes(text, size);
        if (bytes.starts_with("<!--") && bytes.ends_with("-->"))
            reader.lines.push_back(reader.Indent() + "comment " + bytes.substr(4, bytes.size() - 7));
    }
};

// Each element of a list, with its namespace, attributes and text, as lines; the attributes sorted, so
// lists that differ only in the order of attributes or in indentation give the same lines. Empty when
// the bytes are not well-formed.
Lines Outline(const std::string &bytes)
{
    static const GMarkupParser parser{OutlineReader::Start, OutlineReader::End, OutlineReader::Text,
                                      OutlineReader::Passthrough, nullptr};
    OutlineReader reader;
    GMarkupParseContext *context =
        g_markup_parse_context_new(&parser, G_MARKUP_TREAT_CDATA_AS_TEXT, &reader, nullptr);
    const bool read = g_markup_parse_context_parse(context, bytes.data(), gssize(bytes.size()), nullptr) &&
                      g_markup_parse_context_end_parse(context, nullptr);
    g_markup_parse_context_free(context);
    return read ? reader.lines : Lines();
}

// The lines of the bookmark with the href, from its element to the next bookmark.
Lines BookmarkLines(const Lines &outline, const std::string &href)
{
    Lines lines;
    bool in = false;
    for (const std::string &line : outline) {
        if (line.starts_with("  {}bookmark "))
            in = line.find("href=" + href + ' ') != std::string::npos || line.ends_with("href=" + href);
        if (in)
            lines.push_back(line);
    }
    return lines;
}

std::ptrdiff_t IndexOf(const Lines &lines, const std::string &line)
{
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
}

// What GLib's own reader of the list, as GNOME's file chooser and file manager read it, reads of the
// entry's Tovrila application.
struct Entry {
    bool found = false;
    std::string mimeType;
    std::string exec;
    unsigned count = 0;
    std::time_t stamp = 0;
};
// The list's size, and the entry; -1 when it does not load.
int ReadWithGLib(const std::string &bytes, const std::string &uri, Entry &entry)
{
    GBookmarkFile *file = g_bookmark_file_new();
    int items = -1;
    if (g_bookmark_file_load_from_data(file, bytes.data(), bytes.size(), nullptr)) {
        items = g_bookmark_file_get_size(file);
        entry.found = g_bookmark_file_has_item(file, uri.c_str());
        if (char *type = g_bookmark_file_get_mime_type(file, uri.c_str(), nullptr)) {
            entry.mimeType = type;
            g_free(type);
        }
        char *exec = nullptr;
        GDateTime *stamp = nullptr;
        if (g_bookmark_file_get_application_info(file, uri.c_str(), "Tovrila", &exec, &entry.count, &stamp,
                                                 nullptr)) {
            entry.exec = exec;
            entry.stamp = std::time_t(g_date_time_to_unix(stamp));
            g_free(exec);
        }
    }
    g_bookmark_file_free(file);
    return items;
}

std::string WithEntry(const std::string &xbel, const std::string &path, std::int64_t msecs)
{
    return WithRecentlyUsedEntries(xbel, {{path, msecs}});
}

// A list of `entries` entries of another program as GLib reads it, without the indentation GLib writes.
std::string Packed(int entries)
{
    std::string list = "<?xml version=\"1.0\"?><xbel version=\"1.0\" "
                       "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">";
    for (int i = 0; i < entries; ++i)
        list += "<bookmark href=\"file:///home/user/n" + std::to_string(i) +
                "\" added=\"2026-01-02T10:00:00Z\" modified=\"2026-01-02T10:00:00Z\" "
                "visited=\"2026-01-02T10:00:00Z\"><info><metadata owner=\"http://freedesktop.org\">"
                "<bookmark:applications><bookmark:application name=\"Notes\" exec=\"notes\" "
                "modified=\"2026-01-02T10:00:00Z\" count=\"1\"/></bookmark:applications></metadata></info>"
                "</bookmark>";
    return list + "</xbel>";
}

std::string Replaced(std::string text, const std::string &what, const std::string &with)
{
    const std::string::size_type at = text.find(what);
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

} // namespace

// The desktop's list of recently used files: a design saved or opened is noted in it the way GLib notes
// a file, and every other entry stays.
TEST(RecentlyUsedXbelTest, ANewListHoldsTheDesignAsGLibReadsIt)
{
    const std::string path = "/home/user/Купола/arc wing.txt";
    const std::string uri = "file:///home/user/%D0%9A%D1%83%D0%BF%D0%BE%D0%BB%D0%B0/arc%20wing.txt";
    const std::string list = WithEntry({}, path, kNow);
    EXPECT_EQ(Outline(list),
              (Lines{"{}xbel version=1.0 xmlns:bookmark=" + kBookmarkNs + " xmlns:mime=" + kMimeNs,
                     "  {}bookmark added=" + kNowText + " href=" + uri + " modified=" + kNowText +
                         " visited=" + kNowText,
                     "    {}info ", "      {}metadata owner=http://freedesktop.org",
                     "        {" + kMimeNs + "}mime-type type=application/x-tovrila-design",
                     "        {" + kBookmarkNs + "}applications ",
                     "          {" + kBookmarkNs +
                         "}application count=1 exec='tovrila %u' modified=" + kNowText + " name=Tovrila"}));
    EXPECT_TRUE(list.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    Entry entry;
    EXPECT_EQ(ReadWithGLib(list, uri, entry), 1);
    EXPECT_TRUE(entry.found);
    EXPECT_EQ(entry.mimeType, "application/x-tovrila-design");
    // GLib gives the command line with the file's URI in place of %u.
    EXPECT_EQ(entry.exec, "tovrila " + uri);
    EXPECT_EQ(entry.count, 1u);
    EXPECT_EQ(entry.stamp, std::time_t(kNow / 1000));
}

TEST(RecentlyUsedXbelTest, AnotherProgramsEntriesStayAndTheDesignsEntryIsRenewed)
{
    const Lines before = Outline(kOtherPrograms);
    const std::string notes = "file:///home/user/notes/packing%20list.txt";
    const std::string arc = "file:///home/user/wings/arc.txt";
    ASSERT_FALSE(before.empty());

    const std::string once = WithEntry(kOtherPrograms, "/home/user/wings/arc.txt", kNow);
    const Lines after = Outline(once);
    ASSERT_FALSE(after.empty());
    // The other program's entry, its title and groups included, is as it was. (The comment between the
    // entries goes, as it does whenever GLib writes the list.)
    EXPECT_EQ(BookmarkLines(after, notes), BookmarkLines(before, notes));
    // The design's entry keeps the time it was added and the other program's use of it; its times of
    // change and visit are now, its type the design's, and the program's use is counted once more. GLib
    // writes a time of whole seconds without the fraction.
    EXPECT_EQ(BookmarkLines(after, arc),
              (Lines{"  {}bookmark added=2026-02-01T08:00:00Z href=" + arc + " modified=" + kNowText +
                         " visited=" + kNowText,
                     "    {}info ", "      {}metadata owner=http://freedesktop.org",
                     "        {" + kMimeNs + "}mime-type type=application/x-tovrila-design",
                     "        {" + kBookmarkNs + "}applications ",
                     "          {" + kBookmarkNs +
                         "}application count=1 exec='gnome-text-editor %u' "
                         "modified=2026-02-01T08:00:00Z name=Text Editor",
                     "          {" + kBookmarkNs +
                         "}application count=3 exec='tovrila %u' modified=" + kNowText + " name=Tovrila"}));

    // A design new to the list comes after the entries there were.
    const std::string twice = WithEntry(once, "/home/user/wings/brisa.txt", kNow);
    const Lines third = BookmarkLines(Outline(twice), "file:///home/user/wings/brisa.txt");
    ASSERT_EQ(third.size(), 6u);
    EXPECT_GT(IndexOf(Outline(twice), third.front()),
              IndexOf(Outline(twice), BookmarkLines(after, arc).front()));

    Entry entry;
    EXPECT_EQ(ReadWithGLib(twice, arc, entry), 3);
    EXPECT_EQ(entry.count, 3u);
    EXPECT_EQ(entry.mimeType, "application/x-tovrila-design");
}

// A count of the program's uses that GLib read past what it holds (a digit string too long for an int)
// stays the program's: counted once more it would wrap to none, and GLib would drop the program from the
// entry. It is kept at the largest count instead, and so it is the next time.
TEST(RecentlyUsedXbelTest, AUseCountAtItsEndStaysTheProgramsUse)
{
    const std::string arc = "file:///home/user/wings/arc.txt";
    const std::string list =
        "<?xml version=\"1.0\"?><xbel version=\"1.0\" "
        "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"><bookmark href=\"" +
        arc +
        "\" added=\"2026-01-02T10:00:00Z\" modified=\"2026-01-02T10:00:00Z\" "
        "visited=\"2026-01-02T10:00:00Z\"><info><metadata "
        "owner=\"http://freedesktop.org\"><bookmark:applications>"
        "<bookmark:application name=\"Tovrila\" exec=\"&apos;tovrila %u&apos;\" "
        "modified=\"2026-01-02T10:00:00Z\" count=\"" +
        std::string(60, '9') + "\"/></bookmark:applications></metadata></info></bookmark></xbel>";
    const std::string once = WithEntry(list, "/home/user/wings/arc.txt", kNow);
    Entry entry;
    ASSERT_EQ(ReadWithGLib(once, arc, entry), 1);
    EXPECT_TRUE(entry.found);
    EXPECT_EQ(entry.count, 2147483647u);
    const std::string twice = WithEntry(once, "/home/user/wings/arc.txt", kNow);
    ASSERT_EQ(ReadWithGLib(twice, arc, entry), 1);
    EXPECT_TRUE(entry.found);
    EXPECT_EQ(entry.count, 2147483647u);
}

struct NoSuchList {
    const char *name;
    std::string bytes;
};

class WhatIsNoSuchListIsLeftAlone : public ::testing::TestWithParam<NoSuchList>
{
};

TEST_P(WhatIsNoSuchListIsLeftAlone, AndNothingIsWrittenOverIt)
{
    EXPECT_EQ(WithEntry(GetParam().bytes, "/home/user/arc.txt", kNow), "");
}

INSTANTIATE_TEST_SUITE_P(
    RecentlyUsedXbelTest, WhatIsNoSuchListIsLeftAlone,
    ::testing::Values(
        NoSuchList{"CutShort", kOtherPrograms.substr(0, kOtherPrograms.size() / 2)},
        NoSuchList{"NotXml", "\x01\x02 recently used\n"},
        NoSuchList{"AnotherRoot", "<?xml version=\"1.0\"?><bookmarks/>"},
        // Its applications are no bookmark applications then, and would be lost.
        NoSuchList{"ItsPrefixBoundElsewhere",
                   Replaced(kOtherPrograms,
                            "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"",
                            "xmlns:bookmark=\"urn:other\"")},
        // GLib would drop the entry, since no program registered it.
        NoSuchList{"AnEntryOfNoProgram",
                   "<?xml version=\"1.0\"?><xbel version=\"1.0\"><bookmark href=\"file:///home/user/a.txt\" "
                   "added=\"2026-01-02T10:00:00Z\" modified=\"2026-01-02T10:00:00Z\" "
                   "visited=\"2026-01-02T10:00:00Z\"/></xbel>"},
        // GLib would write the entry without its one program, and the list it wrote would then hold an
        // entry of no program: refused from then on.
        NoSuchList{"AnEntryItsOneProgramRegisteredNoTimes",
                   "<?xml version=\"1.0\"?><xbel version=\"1.0\" "
                   "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\">"
                   "<bookmark href=\"file:///home/user/a.txt\" added=\"2026-01-02T10:00:00Z\" "
                   "modified=\"2026-01-02T10:00:00Z\" visited=\"2026-01-02T10:00:00Z\"><info><metadata "
                   "owner=\"http://freedesktop.org\"><bookmark:applications><bookmark:application "
                   "name=\"Editor\" exec=\"&apos;editor %u&apos;\" modified=\"2026-01-02T10:00:00Z\" "
                   "count=\"0\"/></bookmark:applications></metadata></info></bookmark></xbel>"},
        // Written back by GLib, the list would be larger by more than the design's entry.
        NoSuchList{"PackedTighterThanGLibWritesIt", Packed(40)}),
    [](const ::testing::TestParamInfo<NoSuchList> &info) { return std::string(info.param.name); });

// A path that is not absolute, or holds a NUL, names no file the list can hold: nothing is written.
TEST(RecentlyUsedXbelTest, APathThatIsNoAbsolutePathIsNoEntry)
{
    EXPECT_EQ(WithEntry(kOtherPrograms, "wings/arc.txt", kNow), "");
    EXPECT_EQ(WithEntry(kOtherPrograms, std::string("/home/user/a\0b.txt", 18), kNow), "");
    EXPECT_EQ(WithRecentlyUsedEntries(kOtherPrograms, {{"/home/user/a.txt", kNow}, {"", kNow}}), "");
}

// Noting the same design again renews its entry in place: the list keeps its size however often the
// design is saved, and a new design adds its own entry only.
TEST(RecentlyUsedXbelTest, TheListGrowsByTheProgramsOwnEntriesOnly)
{
    std::string list = WithEntry(kOtherPrograms, "/home/user/wings/brisa.txt", kNow);
    ASSERT_FALSE(list.empty());
    const std::size_t once = list.size();
    for (int i = 0; i < 20; ++i) {
        list = WithEntry(list, "/home/user/wings/brisa.txt", kNow + i * 1000);
        ASSERT_FALSE(list.empty());
    }
    // The count of uses may take a digit more.
    EXPECT_LE(list.size(), once + 1) << list.size() << " after " << once;
    const std::string alone = WithEntry({}, "/home/user/wings/cirro.txt", kNow);
    const std::string more = WithEntry(list, "/home/user/wings/cirro.txt", kNow);
    EXPECT_GT(more.size(), list.size());
    EXPECT_LE(more.size(), list.size() + alone.size());
}

#pragma once

#include <glib.h>
#include <string>

// A desktop's list of recent files as GLib writes it, of at least `bytes` bytes: documents of other
// programs, each with its type and the program that used it, as a long-lived desktop gathers them.
inline std::string LongRecentList(std::size_t bytes)
{
    GBookmarkFile *list = g_bookmark_file_new();
    GDateTime *time = g_date_time_new_utc(2026, 1, 2, 10, 0, 0.5);
    std::string text;
    for (int i = 0;; ++i) {
        char uri[96];
        g_snprintf(uri, sizeof uri, "file:///home/user/Documents/report%%20%06d.odt", i);
        g_bookmark_file_set_mime_type(list, uri, "application/vnd.oasis.opendocument.text");
        g_bookmark_file_set_application_info(list, uri, "Office Writer", "writer %u", 3, time, nullptr);
        g_bookmark_file_set_added_date_time(list, uri, time);
        g_bookmark_file_set_modified_date_time(list, uri, time);
        g_bookmark_file_set_visited_date_time(list, uri, time);
        // About 500 bytes an entry: checked now and then, since writing the list is what costs.
        if (i % 1000 == 999) {
            gsize size = 0;
            char *data = g_bookmark_file_to_data(list, &size, nullptr);
            text.assign(data, size);
            g_free(data);
            if (text.size() >= bytes)
                break;
        }
    }
    g_date_time_unref(time);
    g_bookmark_file_free(list);
    return text;
}

/*
 * Each named function passes make its own pair of names and an event id, and make adds the shared
 * c value "series". The functions hold no state and send nothing: a caller hands the returned Stat
 * to the stat service, as SeriesEntry does.
 */
#pragma once

#include "pelk_video_paly/stat/stat.h"

namespace pelk {

// Statistics of the series views.
struct SeriesStat {
    static Stat make(const char* arg1, const char* d, EventId kind) {
        return {.arg1 = arg1, .c = "series", .d = d, .eventId = kind};
    }
    static Stat panelExpo() { return make("series_display", "display", EventId::exposure); }
    static Stat tabPanelExpo() { return make("series_select_panel", "select_panel", EventId::exposure); }
    static Stat videoClick() { return make("filelist_view", "videolist", EventId::click); }
    static Stat tabClick() { return make("series_tab_switch", "tab_switch", EventId::click); }
    // Shares both names with tabEntryExpo, so only the event id tells a click from an exposure;
    // entryClick and entryExpo pair up the same way.
    static Stat tabEntryClick() { return make("series_select", "select", EventId::click); }
    static Stat tabEntryExpo() { return make("series_select", "select", EventId::exposure); }
    static Stat guideBubbleExpo() { return make("tip_collection", "collection", EventId::exposure); }
    static Stat openDirClick() { return make("series_folder", "folder", EventId::click); }
    static Stat backTopClick() { return make("series_topbutton", "topbutton", EventId::click); }
    // The "选集" entry of the control bar.
    static Stat entryExpo() { return make("series", "set_panel", EventId::exposure); }
    static Stat entryClick() { return make("series", "set_panel", EventId::click); }
};

}  // namespace pelk

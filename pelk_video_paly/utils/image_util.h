#pragma once

#include <QRegularExpression>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "pelk_video_paly/apis/http_types.h"
#include "toolkit/async/task.h"

namespace pelk {

// Saving a cloud image to a file the user picks, and copying one to the clipboard.
struct ImageUtil {
    // One dot at the very end of a text.
    static const QRegularExpression& endWithDotReg();

    // Asks where to save, then copies the cached image there with its format as
    // extension. At most one save starts per second (the default throttle); every
    // failure ends silently.
    static void downloadImage(const std::optional<std::string>& url, const std::string& fileName);
    // A name every file system accepts, kept readable with full-width look-alikes.
    static std::string replaceCharInFileName(const std::string& text);
    // The lower-case text after the last "."; empty without one.
    static std::string getFileFormat(const std::string& text);
    // The extension a saved image gets: the download's own file name, else the cached
    // file's; only 1 to 5 lower-case letters or digits are taken, anything else is "jpg".
    static std::string imageFormat(const std::string& url, const std::string& cachedPath);
    // Puts the image on the clipboard and says so once the clipboard holds it.
    static void copyImage(const std::string& url);

    // The platform's save dialog and image cache; tests put stand-ins here.
    struct Facilities {
        // The picked path; none when the user cancelled.
        std::function<toolkit::Task<std::optional<QString>>(QString title, QString suggestedName)>
            saveFileDialog;
        // A local file holding the image, downloaded with the headers unless cached.
        std::function<toolkit::Task<QString>(std::string url, HeaderList headers)> cachedImageFile;
    };
    static Facilities& facilities();
};

}  // namespace pelk

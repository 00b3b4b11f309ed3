/*
 * Saves an image to a file the user picks or puts it on the clipboard, in both cases by way of a
 * cached local copy. downloadImage is throttled and runs saveImage, which asks for the path,
 * fetches the image and copies it there with an extension worked out by imageFormat. copyImage
 * runs detached and shows a toast on success. The dialog and the cache are reached through the
 * replaceable functions in facilities().
 */
#include "pelk_video_paly/utils/image_util.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QUrl>

#include "clipboard_plus/clipboard_plus.h"
#include "pelk_video_paly/apis/request_service.h"
#include "pelk_video_paly/biz/common/toast.h"
#include "pelk_video_paly/utils/common_util.h"
#include "toolkit/core/redact.h"
#include "toolkit/core/singletons.h"

namespace pelk {
namespace {

Q_LOGGING_CATEGORY(lcImageUtil, "pelk.image")

constexpr std::int64_t kSaveThrottleMs = 1000;

// The dialog blocks until it is closed; an empty path means it was cancelled and becomes nullopt.
toolkit::Task<std::optional<QString>> askForSavePath(QString title, QString suggestedName) {
    const QString path = QFileDialog::getSaveFileName(nullptr, title, suggestedName);
    if (path.isEmpty()) co_return std::nullopt;
    co_return path;
}

// Cached by the address's path, so that a fresh signature does not download again;
// the path's extension is kept as the cached file's.
toolkit::Task<QString> imageCacheFile(std::string url, HeaderList headers) {
    const QDir dir(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath("images"));
    dir.mkpath(".");
    // Taken from the path without the query, so "/p/cat.png?x=1" gives "png".
    const QString extension = QFileInfo(QUrl(QString::fromStdString(url)).path()).suffix();
    const QString name = QString::fromStdString(CommonUtil::generateCacheKey(url)) +
                         (extension.isEmpty() ? QString() : "." + extension);
    const QString path = dir.filePath(name);
    if (QFileInfo::exists(path)) co_return path;
    CallOptions options;
    options.headers = std::move(headers);
    co_await service().download(std::move(url), path, std::move(options));
    co_return path;
}

// One to five lower-case letters or digits, which keeps slashes, dots and spaces out of the
// extension added to the saved file's name.
bool isAcceptedFormat(const std::string& format) {
    static const QRegularExpression accepted("^[a-z0-9]{1,5}$");
    return accepted.match(QString::fromStdString(format)).hasMatch();
}

// The strings are taken by value because the coroutine outlives the call that starts it. The
// dialog comes before the download, so cancelling costs no request.
toolkit::Task<void> saveImage(std::string url, std::string fileName) {
    if (url.empty()) co_return;
    auto& platform = ImageUtil::facilities();
    std::optional<QString> picked;
    try {
        picked = co_await platform.saveFileDialog(
            QString::fromUtf8("选择下载目录"),
            QString::fromStdString(ImageUtil::replaceCharInFileName(fileName)));
    } catch (const std::exception& e) {
        qCWarning(lcImageUtil) << "ImageUtil: the save dialog failed:" << e.what();
        co_return;
    }
    if (!picked) co_return;
    try {
        const QString cached = co_await platform.cachedImageFile(url, service().getCloudDriveHeaders());
        if (!QFileInfo::exists(cached)) co_return;
        // The extension is added to whatever path was picked, so "cat" becomes "cat.png".
        const QString target =
            *picked + "." + QString::fromStdString(ImageUtil::imageFormat(url, cached.toStdString()));
        // As a file copy does: the picked file is replaced.
        QFile::remove(target);
        // QFile::copy does not overwrite an existing file, so the removal has to come first.
        if (!QFile::copy(cached, target)) qCDebug(lcImageUtil) << "ImageUtil: the image could not be copied";
    } catch (const std::exception& e) {
        qCWarning(lcImageUtil) << "ImageUtil: the image of" << toolkit::redact(url).c_str()
                               << "could not be saved:" << e.what();
    }
}

toolkit::Task<void> copyImageToClipboard(std::string url) {
    const QString cached =
        co_await ImageUtil::facilities().cachedImageFile(url, service().getCloudDriveHeaders());
    bool written = false;
    try {
        written = co_await clipboard_plus::clipboardPlus().writeImage(cached.toStdString());
    } catch (const std::exception& e) {
        qCWarning(lcImageUtil) << "ImageUtil: the clipboard refused the image:" << e.what();
    }
    // Shown only when the clipboard reported the write as done; a refusal is just logged.
    if (written) Toast::showText("复制成功");
}

}  // namespace

const QRegularExpression& ImageUtil::endWithDotReg() {
    static const QRegularExpression reg("\\.$");
    return reg;
}

void ImageUtil::downloadImage(const std::optional<std::string>& url, const std::string& fileName) {
    // A missing address becomes an empty one, on which saveImage returns before the dialog. No
    // identifier is passed, so the default one is used, and another call throttled under it within
    // the last second drops this one.
    CommonUtil::throttle([url = url.value_or(""), fileName] { return saveImage(url, fileName); },
                         kSaveThrottleMs);
}

// Slashes, asterisks and bars are dropped, while the other reserved characters become
// similar-looking ones, so "a/b*c" gives "abc". The final dot goes before the trailing spaces,
// which turns "cat ." into "cat".
std::string ImageUtil::replaceCharInFileName(const std::string& text) {
    QString name = QString::fromStdString(text);
    name.replace("/", "")
        .replace("\\", QString::fromUtf8("、"))
        .replace(":", QString::fromUtf8("："))
        .replace("*", "")
        .replace("?", QString::fromUtf8("？"))
        .replace("\"", "'")
        .replace("<", QString::fromUtf8("《"))
        .replace(">", QString::fromUtf8("》"))
        .replace("|", "");
    static const QRegularExpression lineBreaks("[\\n\\r\\t\\v]");
    name.remove(lineBreaks);
    name.replace(endWithDotReg(), "");
    while (!name.isEmpty() && name.back().isSpace()) name.chop(1);
    return name.toStdString();
}

std::string ImageUtil::getFileFormat(const std::string& text) {
    const auto dot = text.rfind('.');
    if (dot == std::string::npos) return "";
    return QString::fromStdString(text.substr(dot + 1)).toLower().toStdString();
}

// A file name given in the address wins over the cached path. Decoding first lets an encoded
// filename="Cat.PNG" match; the capture stops at a quote, semicolon or ampersand and yields "png".
std::string ImageUtil::imageFormat(const std::string& url, const std::string& cachedPath) {
    static const QRegularExpression disposition("filename\\*?=\"?([^\";&]+)\"?;?");
    const QString decoded = QUrl::fromPercentEncoding(QByteArray::fromStdString(url));
    const auto match = disposition.match(decoded);
    const QString named = match.hasMatch() ? match.captured(1) : QString();
    const std::string format = getFileFormat(named.isEmpty() ? cachedPath : named.toStdString());
    // A cached path without an extension may still have a dot in a directory: "/a.b/c" yields
    // "b/c", which is refused and becomes "jpg".
    return isAcceptedFormat(format) ? format : "jpg";
}

void ImageUtil::copyImage(const std::string& url) {
    toolkit::detach(copyImageToClipboard(url));
}

// Returns a mutable reference to the process-wide set, which starts with the real dialog and
// cache; a function replaced here is used by the saves and copies that follow.
ImageUtil::Facilities& ImageUtil::facilities() {
    struct Holder {
        Facilities facilities{askForSavePath, imageCacheFile};
    };
    return toolkit::Singleton<Holder>::instance().facilities;
}

}  // namespace pelk

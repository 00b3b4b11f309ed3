#pragma once

#include <QWidget>
#include <functional>

namespace pelk {

class ImageEditToolItem;

// The tools over a courseware page's image: delete always, then copy and the full
// view when the page allows them.
class EditToolbox : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> copy;
        std::function<void()> remove;
        std::function<void()> fullView;
    };
    static constexpr int kSpacing = 6;

    EditToolbox(Callbacks callbacks, bool allowCopy, bool allowFullView, QWidget* parent = nullptr);

    // The tooltips of the entries, left to right.
    QStringList entries() const;
    ImageEditToolItem* entry(const QString& tooltip) const;
};

}  // namespace pelk

#pragma once

#include <QString>

class QWidget;

namespace pelk {

class ImageWidget;

// The membership mark in a purchase offer's row: SVIP offered to a user below it,
// SVIP+ offered to an SVIP member.
struct MemberMark {
    static constexpr int kWidth = 36;
    static constexpr int kHeight = 16;
    static QString asset(bool isSVip);
};

// `buildMemberMark` (tier is SVIP).
ImageWidget* buildMemberMark(bool isSVip, QWidget* parent = nullptr);

}  // namespace pelk

#pragma once

namespace toolkit {

// `hidden` leaves the window without the system's title bar: the app draws its own.
enum class TitleBarStyle { normal, hidden };

}  // namespace toolkit

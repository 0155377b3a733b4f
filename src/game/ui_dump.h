#pragma once

#include <filesystem>
#include <string>

/// The interface's touch targets as the player could reach them now, as JSON text: the
/// window size, its safe area and, for each interactable widget that a pointer at its
/// centre would reach (nothing covers it), its object path and the rectangle where it takes
/// pointers; and the figures drawn in the world that the interface must leave clear (the
/// main menu's hero, unless a popup is over him). Rectangles are screen pixels, origin top-left, y
/// down:
/// {"width":W,"height":H,"safeArea":{"x":..,"y":..,"width":..,"height":..},
///  "widgets":[{"path":"MainMenuCanvas/BtnPlayNow","x":..,"y":..,"width":..,"height":..}],
///  "figures":[{"path":"Hero","x":..,"y":..,"width":..,"height":..}],
///  "labels":[{"path":..,"x":..,..}], "covered":[{"path":..,"x":..,..}],
///  "titles":[{"x":..,..}], "topBar":{"x":..,..}}
/// A navigable widget also has its focus "ring" (the rectangle the ring would reach when
/// selected). "labels" are the texts a player can read now (about where their letters lie),
/// "covered" the interactable widgets a popup dims, "titles" the visible popups' title
/// plates and "topBar" the screen's top bar, when it has one.
std::string InteractiveWidgetsJson();

/// Writes InteractiveWidgetsJson() to file; false when it cannot be written.
bool WriteInteractiveWidgets(const std::filesystem::path& file);

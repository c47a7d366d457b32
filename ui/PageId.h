#pragma once

// The window's pages, by the id of their button in the title bar's page bar; the title bar,
// the main panel and the home page all speak of pages by these.
namespace pages {
enum Id : int { Home = 2, Input = 3, Rta = 4 };
} // namespace pages

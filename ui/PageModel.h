#pragma once

class ConfigManger;
class DataManager;
class MementoManager;

// The application state the window's pages show and edit, built by the shell and handed down
// through the window to the pages that hold others: the main panel, the home page. A page
// that needs less is given just that.
struct PageModel {
    DataManager& data;          // the processor's parameters
    ConfigManger& config;       // the user's lasting choices
    MementoManager& mementos;   // what each channel remembers across role and source changes
};

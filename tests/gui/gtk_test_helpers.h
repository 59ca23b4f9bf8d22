// gtk_test_helpers.h: driving the settings window's tests from inside the toolkit's main loop.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

// Runs f once from whichever main loop is running after ms milliseconds (nested loops included).
inline void Later(int ms, std::function<void()> f) {
    auto* call = new std::function<void()>(std::move(f));
    g_timeout_add(ms, [](gpointer data) -> gboolean {
        auto* fn = static_cast<std::function<void()>*>(data);
        (*fn)();
        delete fn;
        return G_SOURCE_REMOVE;
    }, call);
}

// The shown top-level window titled title, or null.
inline GtkWidget* FindWindow(const char* title) {
    GtkWidget* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l != nullptr; l = l->next) {
        const char* t = gtk_window_get_title(GTK_WINDOW(l->data));
        if (t != nullptr && std::string(t) == title && gtk_widget_get_visible(GTK_WIDGET(l->data))) found = GTK_WIDGET(l->data);
    }
    g_list_free(all);
    return found;
}

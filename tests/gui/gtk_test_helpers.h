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

// The first widget under root of type type whose label (for buttons) or text (for labels) is text,
// or any widget of that type when text is null.
inline GtkWidget* FindChild(GtkWidget* root, GType type, const char* text) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(root, type)) {
        const char* t = GTK_IS_BUTTON(root) ? gtk_button_get_label(GTK_BUTTON(root))
                        : GTK_IS_LABEL(root) ? gtk_label_get_text(GTK_LABEL(root)) : nullptr;
        if (text == nullptr || (t != nullptr && std::string(t) == text)) return root;
    }
    if (!GTK_IS_CONTAINER(root)) return nullptr;
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(root));
    for (GList* l = children; l != nullptr && found == nullptr; l = l->next)
        found = FindChild(GTK_WIDGET(l->data), type, text);
    g_list_free(children);
    return found;
}

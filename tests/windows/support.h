// What the window tests share: the library's UTF-8 texts as QStrings, and widgets found by their
// object names.
#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <string_view>

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The child of root with this object name; a missing one ends the run, as nothing after it
// could pass.
template <typename T>
T* findNamed(const QObject* root, std::string_view name) {
    T* widget = root->findChild<T*>(qs(name));
    if (widget == nullptr) {
        qFatal("no widget %.*s", int(name.size()), name.data());
    }
    return widget;
}

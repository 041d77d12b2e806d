#pragma once
// The children of a window that are of a given class. Most of our windows carry no meta-object
// of their own, so QObject::findChild would take any dialog for them: the class is checked here.

#include <QObject>

#include <vector>

template <class T>
std::vector<T*> childWindows(const QObject& parent)
{
    std::vector<T*> out;
    for (QObject* child : parent.findChildren<QObject*>())
        if (auto* window = dynamic_cast<T*>(child))
            out.push_back(window);
    return out;
}

template <class T>
T* childWindow(const QObject& parent)
{
    const std::vector<T*> all = childWindows<T>(parent);
    return all.empty() ? nullptr : all.front();
}

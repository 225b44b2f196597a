#include "QtToolkitOptions.h"

#include <array>

namespace {

// Taken by QGuiApplication, QApplication and the xcb platform plugin.
constexpr std::array<const char*, 17> OptionsWithValue{"platform", "platformpluginpath", "platformtheme", "plugin",
                                                       "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                                       "display", "geometry", "style", "stylesheet", "name", "title",
                                                       "visual", "ncols", "im"};
constexpr std::array<const char*, 8> Switches{"reverse", "widgetcount", "nograb", "dograb", "sync", "cmap",
                                              "testability", "qmljsdebugger"};

template <std::size_t N> bool isOneOf(const QString& name, const std::array<const char*, N>& names)
{
    for (const char* known : names) {
        if (name == QLatin1String(known))
            return true;
    }
    return false;
}

}

QStringList withoutQtToolkitOptions(const QStringList& arguments)
{
    QStringList kept;
    for (const int i : argumentsLeftByQt(arguments))
        kept += arguments.at(i);
    return kept;
}

QList<int> argumentsLeftByQt(const QStringList& arguments)
{
    QList<int> kept;
    for (int i = 0; i < int(arguments.size()); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--")) {
            for (; i < int(arguments.size()); ++i)
                kept += i;
            break;
        }
        if (!arg.startsWith(QLatin1Char('-'))) {
            kept += i;
            continue;
        }
        const QString bare = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = bare.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? bare : bare.left(equals);
        if (isOneOf(name, Switches))
            continue;
        if (isOneOf(name, OptionsWithValue)) {
            if (equals < 0)
                ++i;  // the value follows
            continue;
        }
        kept += i;
    }
    return kept;
}

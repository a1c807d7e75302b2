// The five windows' design as read from design/<window>.json, and the design's
// font faces from design/fonts.json. Values stay in the design's own units
// (twips, points, &H00BBGGRR&); Units.h turns them into pixels and colours.
#pragma once

#include "Units.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace trevanta::design {

enum class Kind { Label, Button, List, Picture, Shape };
enum class Edge { None, Flat, Sunken };
enum class Align { Left, Center, Right };

struct Font {
    QString face;
    double points = 0;
};

struct Control {
    Kind kind = Kind::Label;
    QString name;
    int index = -1; // -1: not part of a control array
    int left = 0, top = 0, width = 0, height = 0; // twips
    QString caption;
    QString accessibleName;
    Font font;
    // Labels
    std::optional<std::uint32_t> back; // none: transparent
    std::uint32_t fore = units::kSystemButtonText;
    Edge border = Edge::None;
    Align align = Align::Left;
    // Buttons, lists, pictures
    bool tabStop = true;
    bool isDefault = false; // the button Return presses
    // Shapes
    std::uint32_t borderColor = 0;
    int borderWidth = 1;
    std::optional<std::uint32_t> fill; // none: see-through
};

struct Form {
    QString name;
    QString caption;
    bool titled = false; // a title bar with a close box, or borderless
    int width = 0, height = 0; // twips, the client area
    std::uint32_t back = units::kSystemWindow;
    QString picture;        // shown at the top left, under the controls
    QString accessibleName;
    QString focus;          // the control that has the focus first (index 0 of an array)
    // Back to front; the controls that take the focus take it in this order.
    std::vector<Control> controls;
};

struct Face {
    QString face;    // as the design names it
    QString generic; // the CSS generic family behind it
    QString desktop; // the Debian family Qt draws it with
};

inline const QStringList kFormNames = {QStringLiteral("frmInit"), QStringLiteral("frmTitle"),
                                       QStringLiteral("frmMain"), QStringLiteral("frmMsg"),
                                       QStringLiteral("frmTalkMsg")};

// 遊び方, the rules of play as the player reads them, in both editions (the
// desktop's rules window and the page's panel): plain text, no markup.
struct RulesSection {
    QString heading;
    QString text;
};

struct Rules {
    QString title;
    QString close; // the caption of the button that closes them
    QString note;  // said first, before the sections
    std::vector<RulesSection> sections;
};

// コーチ, the coach's window beside the table (the desktop's) and its panel (the
// page's): its title, the heading over each answer in the order of
// kCoachKeys (hint, last trick, cards gone, look back), what the look back
// shows while it is worked out, and what it says before any round is over.
struct Coach {
    QString title;
    QStringList headings;
    QString working;
    QString noRoundYet;
};

// All four read from `folder` (a Qt resource folder or a directory) and stop the
// program with a message naming the fault when the design is broken.
Form LoadForm(const QString& folder, const QString& name);
std::vector<Face> LoadFaces(const QString& folder);
Rules LoadRules(const QString& folder);
Coach LoadCoach(const QString& folder);

} // namespace trevanta::design

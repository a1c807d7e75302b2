// The windows' design for the page: design/*.json turned into CSS pixels and
// CSS colours by the same conversions the desktop uses (design/Units.h), so
// that the page's script draws it as it comes; 遊び方, the rules of play, as
// the page's panel shows them (design/rules.json); and the names of the windows
// and controls, for the page's program to check its own against.

#include "DataFiles.h"
#include "Design.h"
#include "Timing.h"
#include "Title.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <set>

namespace datagen {

namespace {

using namespace trevanta;

// Goes through units::CssColour, the same conversion the desktop uses, so the page and the desktop
// show the same shade for each colour in the design.
QString Css(std::uint32_t colour) { return QString::fromStdString(units::CssColour(colour)); }

// An unset colour is written as JSON null instead of being left out, so the key is always present
// and the script finds null where the design gives no colour.
QJsonValue CssOrNull(const std::optional<std::uint32_t>& colour)
{
    return colour ? QJsonValue(Css(*colour)) : QJsonValue(QJsonValue::Null);
}

QJsonObject WebFont(const design::Font& font, const std::vector<design::Face>& faces)
{
    // Builds a CSS font-family from the face matching the font's face name: the quoted face, then
    // its generic fallback, so face Deco with generic serif gives "Deco", serif. If no face
    // matches, the family stays empty; if several match, the last one wins.
    QString family;
    for (const design::Face& face : faces) {
        if (face.face == font.face)
            family = QStringLiteral("\"%1\", %2").arg(face.face, face.generic);
    }
    // The size in CSS pixels comes from the font's points through units::FontPixels.
    return {{"family", family}, {"px", units::FontPixels(font.points)}};
}

QJsonObject WebControl(const design::Control& c, const std::vector<design::Face>& faces)
{
    // These tables are indexed by the enums' integer values, so their order must follow the
    // declaration order of design::Kind, the border values and the alignment values. A new
    // enumerator needs an entry at the same position here.
    static const char* const kKinds[] = {"label", "button", "list", "picture", "shape"};
    static const char* const kEdges[] = {"none", "flat", "sunken"};
    static const char* const kAligns[] = {"left", "center", "right"};
    // Every control carries its kind, name, index and rectangle, with each of left, top, width and
    // height converted to CSS pixels on its own.
    QJsonObject o{{"kind", kKinds[static_cast<int>(c.kind)]},
                  {"name", c.name},
                  {"index", c.index},
                  {"rect", QJsonArray{units::Pixels(c.left), units::Pixels(c.top), units::Pixels(c.width),
                                      units::Pixels(c.height)}}};
    // Optional keys are written only when set, so a missing key in the JSON means the design left
    // that property empty.
    if (!c.accessibleName.isEmpty())
        o.insert("accessibleName", c.accessibleName);
    if (!c.font.face.isEmpty())
        o.insert("font", WebFont(c.font, faces));
    // Each kind adds only the properties it uses. Lists get nothing beyond the common keys.
    switch (c.kind) {
    case design::Kind::Label:
        o.insert("back", CssOrNull(c.back));
        o.insert("fore", Css(c.fore));
        o.insert("border", kEdges[static_cast<int>(c.border)]);
        o.insert("align", kAligns[static_cast<int>(c.align)]);
        o.insert("caption", c.caption);
        break;
    case design::Kind::Button:
        o.insert("caption", c.caption);
        // Only a true value is written, so a missing "default" key stands for false.
        if (c.isDefault)
            o.insert("default", true);
        break;
    case design::Kind::List:
        break;
    case design::Kind::Picture:
        o.insert("tabStop", c.tabStop);
        break;
    case design::Kind::Shape:
        o.insert("borderColor", Css(c.borderColor));
        o.insert("borderWidth", c.borderWidth);
        o.insert("fill", CssOrNull(c.fill));
        break;
    }
    return o;
}

QJsonObject WebRules(const design::Rules& rules)
{
    QJsonArray sections;
    // The sections stay in their file order, which is the order the page's panel shows them in.
    for (const design::RulesSection& section : rules.sections)
        sections.append(QJsonObject{{"heading", section.heading}, {"text", section.text}});
    return {{"title", rules.title}, {"close", rules.close}, {"note", rules.note}, {"sections", sections}};
}

QJsonObject WebCoach(const design::Coach& coach)
{
    return {{"title", coach.title},
            {"headings", QJsonArray::fromStringList(coach.headings)},
            {"working", coach.working},
            {"noRoundYet", coach.noRoundYet}};
}

// Creates the parent folders first. The write counts as failed if the file cannot be opened or if
// fewer bytes are written than given.
bool WriteText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        std::fprintf(stderr, "trevanta_datagen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

// Returns 0 only when both the script and the header are written, and 1 otherwise. If writing the
// script fails, the header is not attempted.
int writeWebDesign(const QString& folder, const QString& script, const QString& namesHeader)
{
    const std::vector<design::Face> faces = design::LoadFaces(folder);
    QJsonArray families;
    for (const design::Face& face : faces)
        families.append(QStringLiteral("\"%1\", %2").arg(face.face, face.generic));

    QJsonObject forms;
    // A std::set merges a control name shared by several windows into one entry and keeps the
    // names sorted. This puts the header's list in the same order on every run.
    std::set<QString> controlNames;
    // The order of kFormNames sets the order of the header's window list.
    for (const QString& name : design::kFormNames) {
        const design::Form form = design::LoadForm(folder, name);
        QJsonArray controls;
        for (const design::Control& c : form.controls) {
            controls.append(WebControl(c, faces));
            controlNames.insert(c.name);
        }
        QJsonObject o{{"caption", form.caption},
                      {"titled", form.titled},
                      {"size", QJsonArray{units::Pixels(form.width), units::Pixels(form.height)}},
                      {"back", Css(form.back)},
                      {"controls", controls}};
        if (!form.picture.isEmpty())
            o.insert("picture", form.picture);
        if (!form.accessibleName.isEmpty())
            o.insert("accessibleName", form.accessibleName);
        if (!form.focus.isEmpty())
            o.insert("focus", form.focus);
        forms.insert(name, o);
    }

    // The pictures' larger drawings, which the page offers the browser.
    QJsonArray largerScales;
    // The scales are copied as they stand, so the page offers the same larger drawings that the
    // data command writes.
    for (int scale : modProg::DataFiles::kLargerScales)
        largerScales.append(scale);

    // Compact output keeps the whole design on one line. It is trimmed so that nothing stands
    // between the object and the closing semicolon.
    const QByteArray json =
        QJsonDocument(QJsonObject{{"faces", families},
                                  {"forms", forms},
                                  {"largerScales", largerScales},
                                  {"messageGuardMs", modProg::kMessageGuardMs},
                                  {"rules", WebRules(design::LoadRules(folder))},
                                  {"coach", WebCoach(design::LoadCoach(folder))},
                                  {"titleLine", QString::fromUtf8(modProg::kTitleLine)}})
            .toJson(QJsonDocument::Compact);
    const QByteArray js = "// Generated by trevanta_datagen from design/*.json: the windows in CSS pixels and colours,\n"
                          "// the rules of play, the coach's words, and the game's title line.\n"
                          "globalThis.TrevantaDesign = " + json.trimmed() + ";\n";

    // Each name is written between quotes exactly as it stands.
    QByteArray header = "// Generated by trevanta_datagen from design/*.json: the names of the windows and\n"
                        "// their controls.\n#pragma once\n\n#include <string_view>\n\nnamespace trevanta::design {\n\n"
                        "inline constexpr std::string_view kWindowNames[] = {\n";
    for (const QString& name : design::kFormNames)
        header += "    \"" + name.toUtf8() + "\",\n";
    header += "};\n\ninline constexpr std::string_view kControlNames[] = {\n";
    for (const QString& name : controlNames)
        header += "    \"" + name.toUtf8() + "\",\n";
    header += "};\n\n} // namespace trevanta::design\n";

    return WriteText(script, js) && WriteText(namesHeader, header) ? 0 : 1;
}

} // namespace datagen

/*
 * Reads the design's JSON files into Form, Face, Rules and Coach values, checking each as it is
 * read and ending the program at the first fault. The loaders share ReadObject for opening and
 * parsing, and Broken, so a bad file never yields a partial result. LoadForm also calls LoadFaces,
 * so that each control's font can be checked against fonts.json, and passes every control object
 * to ParseControl. ParseControl picks the allowed keys by the control's kind, then reads places,
 * colours and words. Nothing is kept between calls, so each LoadForm reads fonts.json again.
 */
#include "Design.h"

#include "Title.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace trevanta::design {

namespace {

// A fault in the design is a fault of the build: say where and stop.
[[noreturn]] void Broken(const QString& where, const QString& what)
{
    std::fprintf(stderr, "design %s: %s\n", qPrintable(where), qPrintable(what));
    // std::abort ends the process at once without running exit handlers; stderr is unbuffered by
    // default, so the message above is already written.
    std::abort();
}

QJsonObject ReadObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Broken(path, QStringLiteral("cannot be read"));
    // A syntax error leaves the document null, so the one isObject test covers both bad syntax and
    // a top level that is not an object.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject())
        Broken(path, error.errorString());
    return doc.object();
}

// Every key is one this reader knows, so that a misspelt property fails
// instead of silently keeping its default.
void OnlyKeys(const QJsonObject& object, std::initializer_list<const char*> known, const QString& where)
{
    // Each key is matched by a linear scan of the known names; no list here has more than ten.
    for (const QString& key : object.keys()) {
        bool found = false;
        for (const char* k : known)
            found = found || key == QLatin1String(k);
        if (!found)
            Broken(where, QStringLiteral("unknown property \"%1\"").arg(key));
    }
}

std::uint32_t ParseColour(const QJsonValue& value, const QString& where)
{
    // &H00BBGGRR& as written in the design.
    const QString text = value.toString();
    // The text between "&H" and the closing "&" is read as hex, e.g. "&H00FF8000&" gives
    // "00FF8000", which is 0x00FF8000. A missing or non-string value reads as empty, and so does
    // "&H&"; in each case ok stays false and the colour stops the program.
    bool ok = false;
    const std::uint32_t colour = text.startsWith(QStringLiteral("&H")) && text.endsWith(QLatin1Char('&'))
                                     ? text.mid(2, text.size() - 3).toUInt(&ok, 16)
                                     : 0;
    if (!ok)
        Broken(where, QStringLiteral("colour \"%1\" is not &HBBGGRR&").arg(text));
    return colour;
}

void ParseRect(const QJsonValue& value, int& a, int& b, int& c, int& d, const QString& where)
{
    // A missing place reads as an empty array and is refused here like any other wrong length.
    const QJsonArray r = value.toArray();
    if (r.size() != 4 && r.size() != 2)
        Broken(where, QStringLiteral("a place is [left, top, width, height] in twips"));
    for (const QJsonValue& v : r) {
        if (!v.isDouble())
            Broken(where, QStringLiteral("a place holds numbers"));
    }
    // The two-number form fills only a and b; c and d are zeroed, which LoadForm relies on when
    // reading a window's size.
    a = r.at(0).toInt();
    b = r.at(1).toInt();
    c = r.size() == 4 ? r.at(2).toInt() : 0;
    d = r.size() == 4 ? r.at(3).toInt() : 0;
}

template <typename E>
E ParseWord(const QJsonValue& value, std::initializer_list<std::pair<const char*, E>> words, const QString& where)
{
    for (const auto& [word, e] : words) {
        if (value.toString() == QLatin1String(word))
            return e;
    }
    // Broken never returns, so the missing return after it is unreachable.
    Broken(where, QStringLiteral("\"%1\" is not a known value").arg(value.toString()));
}

Control ParseControl(const QJsonObject& o, const QString& form, const std::set<QString>& faces)
{
    Control c;
    c.name = o.value(QStringLiteral("name")).toString();
    c.index = o.value(QStringLiteral("index")).toInt(-1);
    // Names the control in messages, e.g. form "frmMain", name "lblA", index -1 gives
    // "frmMain.lblA(-1)".
    const QString where = QStringLiteral("%1.%2(%3)").arg(form, c.name).arg(c.index);
    c.kind = ParseWord<Kind>(o.value(QStringLiteral("kind")),
                             {{"label", Kind::Label}, {"button", Kind::Button}, {"list", Kind::List},
                              {"picture", Kind::Picture}, {"shape", Kind::Shape}},
                             where);
    // The kind is read first because the allowed keys depend on it.
    switch (c.kind) {
    case Kind::Label:
        OnlyKeys(o, {"kind", "name", "index", "place", "back", "fore", "border", "align", "font", "caption"}, where);
        break;
    case Kind::Button:
        OnlyKeys(o, {"kind", "name", "index", "place", "font", "caption", "default"}, where);
        break;
    case Kind::List:
        OnlyKeys(o, {"kind", "name", "index", "place", "font", "accessibleName"}, where);
        break;
    case Kind::Picture:
        OnlyKeys(o, {"kind", "name", "index", "place", "accessibleName", "tabStop"}, where);
        break;
    case Kind::Shape:
        OnlyKeys(o, {"kind", "name", "index", "place", "borderColor", "borderWidth", "fill", "accessibleName"}, where);
        break;
    }
    // OnlyKeys runs first, so an unknown key is reported before a missing name.
    if (c.name.isEmpty())
        Broken(where, QStringLiteral("a control needs a name"));
    ParseRect(o.value(QStringLiteral("place")), c.left, c.top, c.width, c.height, where);
    c.caption = o.value(QStringLiteral("caption")).toString();
    c.accessibleName = o.value(QStringLiteral("accessibleName")).toString();
    // A font is [face, points]; a short array reads as an empty face or zero points, and both are
    // refused. Labels, buttons and lists need one; pictures and shapes may go without.
    if (o.contains(QStringLiteral("font"))) {
        const QJsonArray font = o.value(QStringLiteral("font")).toArray();
        c.font = {font.at(0).toString(), font.at(1).toDouble()};
        if (!faces.contains(c.font.face) || c.font.points <= 0)
            Broken(where, QStringLiteral("font [\"%1\", %2] is not a face of fonts.json and a size")
                              .arg(c.font.face)
                              .arg(c.font.points));
    } else if (c.kind == Kind::Label || c.kind == Kind::Button || c.kind == Kind::List) {
        Broken(where, QStringLiteral("needs a font"));
    }
    // Colours are set only when given, so back stays empty (transparent) and fore keeps the system
    // button text colour. Keys that OnlyKeys refused for this kind are never present, so those
    // fields keep their defaults.
    if (o.contains(QStringLiteral("back")))
        c.back = ParseColour(o.value(QStringLiteral("back")), where);
    if (o.contains(QStringLiteral("fore")))
        c.fore = ParseColour(o.value(QStringLiteral("fore")), where);
    // A missing border or align reads as "none" or "left" through the default given to toString.
    c.border = ParseWord<Edge>(o.value(QStringLiteral("border")).toString(QStringLiteral("none")),
                               {{"none", Edge::None}, {"flat", Edge::Flat}, {"sunken", Edge::Sunken}}, where);
    c.align = ParseWord<Align>(o.value(QStringLiteral("align")).toString(QStringLiteral("left")),
                               {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}}, where);
    c.tabStop = o.value(QStringLiteral("tabStop")).toBool(true);
    c.isDefault = o.value(QStringLiteral("default")).toBool(false);
    if (o.contains(QStringLiteral("borderColor")))
        c.borderColor = ParseColour(o.value(QStringLiteral("borderColor")), where);
    c.borderWidth = o.value(QStringLiteral("borderWidth")).toInt(1);
    if (o.contains(QStringLiteral("fill")))
        c.fill = ParseColour(o.value(QStringLiteral("fill")), where);
    return c;
}

} // namespace

std::vector<Face> LoadFaces(const QString& folder)
{
    const QString path = folder + QStringLiteral("/fonts.json");
    std::vector<Face> faces;
    // A missing "faces" list gives no faces and no error, but then every control that names a font
    // stops the program.
    for (const QJsonValue& v : ReadObject(path).value(QStringLiteral("faces")).toArray()) {
        const QJsonObject o = v.toObject();
        faces.push_back({o.value(QStringLiteral("face")).toString(), o.value(QStringLiteral("generic")).toString(),
                         o.value(QStringLiteral("desktop")).toString()});
        if (faces.back().face.isEmpty() || faces.back().generic.isEmpty() || faces.back().desktop.isEmpty())
            Broken(path, QStringLiteral("a face needs face, generic and desktop"));
    }
    return faces;
}

Rules LoadRules(const QString& folder)
{
    const QString path = folder + QStringLiteral("/rules.json");
    const QJsonObject o = ReadObject(path);
    // "comment" is allowed so the file can carry notes; it is never read.
    OnlyKeys(o, {"comment", "title", "close", "note", "sections"}, path);
    // Every text is there, so that neither edition shows a blank.
    const auto text = [&path](const QJsonObject& object, const char* key) {
        const QString value = object.value(QLatin1String(key)).toString();
        if (value.isEmpty())
            Broken(path, QStringLiteral("needs the text \"%1\"").arg(QLatin1String(key)));
        return value;
    };
    // Title, close and note are checked in that order, so the first missing one is the one
    // reported.
    Rules rules{text(o, "title"), text(o, "close"), text(o, "note"), {}};
    for (const QJsonValue& v : o.value(QStringLiteral("sections")).toArray()) {
        const QJsonObject section = v.toObject();
        OnlyKeys(section, {"heading", "text"}, path);
        rules.sections.push_back({text(section, "heading"), text(section, "text")});
    }
    if (rules.sections.empty())
        Broken(path, QStringLiteral("has no sections"));
    return rules;
}

Coach LoadCoach(const QString& folder)
{
    const QString path = folder + QStringLiteral("/coach.json");
    const QJsonObject o = ReadObject(path);
    OnlyKeys(o, {"comment", "title", "headings", "working", "noRoundYet"}, path);
    const auto text = [&path](const QJsonValue& value, const QString& what) {
        const QString string = value.toString();
        if (string.isEmpty())
            Broken(path, QStringLiteral("needs the text \"%1\"").arg(what));
        return string;
    };
    // Headings start empty and are appended below; any heading that is not a string reads as empty
    // and stops the program.
    Coach coach{text(o.value(QStringLiteral("title")), QStringLiteral("title")), {},
                text(o.value(QStringLiteral("working")), QStringLiteral("working")),
                text(o.value(QStringLiteral("noRoundYet")), QStringLiteral("noRoundYet"))};
    for (const QJsonValue& v : o.value(QStringLiteral("headings")).toArray())
        coach.headings.append(text(v, QStringLiteral("headings")));
    // One for each of the coach's keys.
    if (coach.headings.size() != 4)
        Broken(path, QStringLiteral("needs four headings"));
    return coach;
}

Form LoadForm(const QString& folder, const QString& name)
{
    const QString path = folder + QStringLiteral("/") + name + QStringLiteral(".json");
    const QJsonObject o = ReadObject(path);
    OnlyKeys(o, {"name", "caption", "titled", "size", "back", "picture", "accessibleName", "focus", "controls"}, path);

    std::set<QString> faces;
    // Only the design names of the faces matter here, for checking each control's font.
    for (const Face& face : LoadFaces(folder))
        faces.insert(face.face);

    Form form;
    form.name = o.value(QStringLiteral("name")).toString();
    // The name inside the file must equal the file's own name, e.g. frmMain.json must say
    // "frmMain".
    if (form.name != name)
        Broken(path, QStringLiteral("names the window \"%1\"").arg(form.name));
    // Only an absent caption takes the title line; a caption given as an empty string stays empty.
    form.caption = o.contains(QStringLiteral("caption")) ? o.value(QStringLiteral("caption")).toString()
                                                         : QString::fromUtf8(modProg::kTitleLine);
    form.titled = o.value(QStringLiteral("titled")).toBool();
    int unused = 0;
    // size is [width, height]; both unused places receive the zeroed third and fourth values.
    ParseRect(o.value(QStringLiteral("size")), form.width, form.height, unused, unused, path);
    // back has no default here: a missing one reads as empty text and stops the program.
    form.back = ParseColour(o.value(QStringLiteral("back")), path);
    form.picture = o.value(QStringLiteral("picture")).toString();
    form.accessibleName = o.value(QStringLiteral("accessibleName")).toString();
    form.focus = o.value(QStringLiteral("focus")).toString();

    // Controls are keyed by name and index, so members of one array may share a name while a
    // repeated pair is refused.
    std::set<std::pair<QString, int>> seen;
    for (const QJsonValue& v : o.value(QStringLiteral("controls")).toArray()) {
        form.controls.push_back(ParseControl(v.toObject(), name, faces));
        const Control& c = form.controls.back();
        if (!seen.insert({c.name, c.index}).second)
            Broken(path, QStringLiteral("%1(%2) is there twice").arg(c.name).arg(c.index));
    }
    // The focus must name a plain control (index -1) or the first member of an array (index 0).
    if (!form.focus.isEmpty() && !seen.contains({form.focus, -1}) && !seen.contains({form.focus, 0}))
        Broken(path, QStringLiteral("the focus goes to %1, which is not there").arg(form.focus));
    return form;
}

} // namespace trevanta::design

/*
 * Shows an XML document as a tree, with the selected node's attributes in a grid and its text in a
 * memo, and wraps that view in a dialog. libxml2 parses the text from SetXML() or SetPlikXML()
 * into doc_, and the tree items hold raw pointers to its nodes, so the tree has to be emptied
 * before doc_ is replaced. Selecting an item leads through XMLNode() to RefreshArguments(). The
 * loaded text is also kept in source_: saving writes that text, while the text viewer gets a fresh
 * serialisation of doc_.
 */
#include "rmkXML.h"
#include "QelXmlText.h"
#include "QelNiedostepne.h"

#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>

namespace qel {

namespace {

// The one handler for showing XML as text, shared by UstawPokazTekstXML() and every TrmkXML. It is
// created empty on first use, so it can be set even during static initialisation.
PokazTekstXMLFn& TextViewer()
{
    static PokazTekstXMLFn fn;
    return fn;
}

// The first of the attributes present and not empty; names compared with
// their exact letter case.
std::string FirstAttr(xmlNodePtr node, std::initializer_list<const char*> names)
{
    if (node->type != XML_ELEMENT_NODE)
        return {};
    // The list's order is the order of preference, and an attribute that is present but empty is
    // passed over: an empty id and a typ of A give A.
    for (const char* name : names) {
        xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
        std::string value = qel::Text(v);
        xmlFree(v);
        if (!value.empty())
            return value;
    }
    return {};
}

bool Blank(const std::string& s)
{
    // Only spaces count as blank, so a tab does not; an empty string is blank.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' '; });
}

// A comment, or a node whose only child is a text or CDATA node.
bool IsLeaf(xmlNodePtr node)
{
    if (node->type == XML_COMMENT_NODE)
        return true;
    // An element holding just text is a leaf; one with no children, or with text beside another
    // element, is not.
    return node->children != nullptr && node->children == node->last &&
           (node->children->type == XML_TEXT_NODE || node->children->type == XML_CDATA_SECTION_NODE);
}

std::string QualifiedName(xmlNodePtr node)
{
    std::string name = qel::Text(node->name);
    // node->name lacks the prefix, so it is put back for display: prefix ds and name Signature
    // give ds:Signature.
    if (node->type == XML_ELEMENT_NODE && node->ns != nullptr && node->ns->prefix != nullptr)
        name = qel::Text(node->ns->prefix) + ":" + name;
    if (node->type == XML_COMMENT_NODE)
        name = "#comment";
    if (node->type == XML_TEXT_NODE)
        name = "#text";
    if (node->type == XML_CDATA_SECTION_NODE)
        name = "#cdata-section";
    return name;
}

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

void FreeDoc(_xmlDoc* d)
{
    if (d != nullptr)
        xmlFreeDoc(d);
}

// Returns a document the caller must free, or throws; it never returns null.
xmlDocPtr Parse(const std::string& text)
{
    // The failure text below comes from libxml2's last error, so an older one is cleared first.
    // XML_PARSE_NONET forbids network access, and the other two flags silence the parser's own
    // reports.
    xmlResetLastError();
    xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "dane.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        const xmlError* e = xmlGetLastError();
        std::string why = e != nullptr && e->message != nullptr ? e->message : "";
        while (!why.empty() && (why.back() == '\n' || why.back() == ' '))
            why.pop_back();
        throw Error("Błąd odczytu dokumentu XML" + (why.empty() ? std::string() : " : " + why));
    }
    return doc;
}

constexpr int kNodeRole = Qt::UserRole + 1;
// The XML declaration, which the parser keeps as the document's properties
// rather than as a node.
constexpr int kDeclarationRole = Qt::UserRole + 2;

// The text opens with its XML declaration (after a byte-order mark).
bool HasDeclaration(const std::string& text)
{
    // White space must follow the five characters, otherwise a leading xml-stylesheet instruction
    // would pass as a declaration. A text that ends right after them gives false.
    std::size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    return text.compare(at, 5, "<?xml") == 0 && text.size() > at + 5 &&
           std::isspace(static_cast<unsigned char>(text[at + 5]));
}

} // namespace

std::string XmlNodeCaption(xmlNodePtr node)
{
    // An element poz with id 7, nazwa Plan and numer 3 becomes "poz (7 : Plan 3)". Without numer
    // the joining space stays: "poz (7 : Plan )".
    std::string caption = QualifiedName(node);
    const std::string part1 =
        FirstAttr(node, {"id", "Id", "ID", "typ", "Typ", "TYP", "grupa", "Grupa", "GRUPA", "type", "Type", "TYPE"});
    std::string name = FirstAttr(node, {"nazwa", "Nazwa", "NAZWA", "name", "Name", "NAME"});
    // The fallbacks are tried in turn: nazwisko, with imie put before it when present, then rodzaj
    // or a data attribute. An imie alone is not used.
    if (name.empty()) {
        name = FirstAttr(node, {"nazwisko", "Nazwisko", "NAZWISKO"});
        if (!name.empty()) {
            const std::string first = FirstAttr(node, {"imie", "Imie", "IMIE"});
            if (!first.empty())
                name = first + " " + name;
        }
    }
    if (name.empty())
        name = FirstAttr(node, {"rodzaj", "Rodzaj", "RODZAJ", "DATA", "Data", "data"});
    const std::string number = FirstAttr(node, {"numer", "Numer", "NUMER"});
    // The joining space is there even when both parts are empty, which is why Blank() and not
    // empty() decides on the separator and the brackets. With none of the attributes the
    // description is one space and the caption is the bare name.
    const std::string nameAndNumber = name + " " + number;
    std::string description = part1;
    if (!Blank(part1) && !Blank(nameAndNumber))
        description += " : ";
    description += nameAndNumber;
    if (!Blank(description))
        caption += " (" + description + ")";
    return caption;
}

PokazTekstXMLFn UstawPokazTekstXML(PokazTekstXMLFn fn) { return std::exchange(TextViewer(), std::move(fn)); }

TrmkXML::TrmkXML(QWidget* parent) : QFrame(parent), doc_(nullptr, FreeDoc)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QWidget(this);
    header->setObjectName("Naglowek");
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(2, 2, 2, 2);
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(13);
    bold.setBold(true);
    Plus = new QPushButton(QStringLiteral("+"), header);
    Plus->setObjectName("Plus");
    Plus->setFont(bold);
    Plus->setFixedWidth(24);
    Minus = new QPushButton(QStringLiteral("-"), header);
    Minus->setObjectName("Minus");
    Minus->setFont(bold);
    Minus->setFixedWidth(24);
    btnTekst = new QPushButton(QStringLiteral("Tekst"), header);
    btnTekst->setObjectName("btnTekst");
    PanelTytulu = new QLabel(header);
    PanelTytulu->setObjectName("PanelTytulu");
    PanelTytulu->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ZapiszJako = new QPushButton(QStringLiteral("Zapisz do pliku"), header);
    ZapiszJako->setObjectName("ZapiszJako");
    headerLayout->addWidget(Plus);
    headerLayout->addWidget(Minus);
    headerLayout->addWidget(btnTekst);
    headerLayout->addWidget(PanelTytulu, 1);
    headerLayout->addWidget(ZapiszJako);
    layout->addWidget(header);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    MainView = new QTreeWidget(splitter);
    MainView->setObjectName("MainView");
    MainView->setHeaderHidden(true);
    MainView->setIndentation(19);
    MainView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    Arguments = new QTabWidget(right);
    Arguments->setObjectName("Arguments");
    grdArgumenty = new QTableWidget(0, 2);
    grdArgumenty->setObjectName("grdArgumenty");
    grdArgumenty->setHorizontalHeaderLabels({QStringLiteral("Nazwa"), QStringLiteral("Wartosc")});
    grdArgumenty->setColumnWidth(0, 105);
    grdArgumenty->setColumnWidth(1, 250);
    grdArgumenty->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdArgumenty->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdArgumenty->verticalHeader()->hide();
    Arguments->addTab(grdArgumenty, QStringLiteral("Argumenty"));
    auto* current = new QWidget;
    auto* currentLayout = new QVBoxLayout(current);
    // The navigator of the attribute list: first, prior, next, last.
    auto* navigator = new QHBoxLayout;
    const struct {
        const char* caption;
        const char* name;
        int move;
    } moves[] = {{"|<", "First", -2}, {"<", "Prior", -1}, {">", "Next", 1}, {">|", "Last", 2}};
    for (const auto& [caption, name, move] : moves) {
        auto* button = new QPushButton(QString::fromLatin1(caption), current);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedWidth(32);
        // The click comes after moves has gone out of scope, so the lambda keeps its own copy of
        // the step.
        connect(button, &QPushButton::clicked, this, [this, move = move] {
            const int count = grdArgumenty->rowCount();
            // An empty grid would give std::clamp() an upper bound of -1, below its lower bound,
            // which is undefined.
            if (count == 0)
                return;
            int row = grdArgumenty->currentRow();
            // Steps of -2 and 2 jump to the ends. With no current row the grid reports -1, so both
            // single steps land on row 0; on the last of 3 rows, Next stays at 2.
            row = move == -2 ? 0 : move == 2 ? count - 1 : std::clamp(row + move, 0, count - 1);
            grdArgumenty->setCurrentCell(row, 0);
        });
        navigator->addWidget(button);
    }
    navigator->addStretch(1);
    currentLayout->addLayout(navigator);
    NazwaPola = new QLineEdit(current);
    NazwaPola->setReadOnly(true);
    DBMemo = new QPlainTextEdit(current);
    DBMemo->setReadOnly(true);
    currentLayout->addWidget(NazwaPola);
    currentLayout->addWidget(DBMemo, 1);
    Arguments->addTab(current, QStringLiteral("Bieżący argument"));
    Memo = new QPlainTextEdit(right);
    Memo->setObjectName("Memo");
    Memo->setReadOnly(true);
    Memo->setFixedHeight(110);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->hide();
    rightLayout->addWidget(Arguments, 1);
    rightLayout->addWidget(Memo);
    splitter->addWidget(MainView);
    splitter->addWidget(right);
    splitter->setSizes({248, 400});
    layout->addWidget(splitter, 1);

    connect(Plus, &QPushButton::clicked, this, [this] { PlusClick(); });
    connect(Minus, &QPushButton::clicked, this, [this] { MinusClick(); });
    // Qt does not support exceptions passing out of a slot, so failures become a message here.
    connect(btnTekst, &QPushButton::clicked, this, [this] {
        try {
            btnTekstClick();
        } catch (const std::exception& e) {
            ErrorMessage(e.what());
        }
    });
    connect(ZapiszJako, &QPushButton::clicked, this, [this] {
        try {
            ZapiszJakoClick();
        } catch (const SilentAbort&) {
        } catch (const std::exception& e) {
            ErrorMessage(e.what());
        }
    });
    // Clearing and refilling the tree can change the current item; loading_ holds those signals
    // back, and the loader refreshes once at the end.
    connect(MainView, &QTreeWidget::currentItemChanged, this, [this] {
        if (!loading_)
            RefreshArguments();
    });
    connect(grdArgumenty, &QTableWidget::currentCellChanged, this, [this](int row) { ShowCurrentArgument(row); });
    ChooseSaveFile = [this] {
        return QFileDialog::getSaveFileName(this, QString(), QString(),
                                            QStringLiteral("Pliki XML (*.xml);;Wszystkie pliki (*.*)"))
            .toStdString();
    };
}

TrmkXML::~TrmkXML() = default;

std::string TrmkXML::Tytul() const { return PanelTytulu->text().toStdString(); }

void TrmkXML::SetTytul(const std::string& tytul) { PanelTytulu->setText(QString::fromStdString(tytul)); }

void TrmkXML::SetXML(const std::string& xml)
{
    source_ = xml;
    loading_ = true;
    signature_ = false;
    try {
        // Empty text is accepted as a way to clear the view; the parser would reject it.
        if (xml.empty()) {
            MainView->clear();
            doc_.reset();
        } else {
            Load(Parse(xml), HasDeclaration(xml));
        }
    } catch (...) {
        // Left set, the flag would stop later selections from refreshing the grid.
        loading_ = false;
        throw;
    }
    loading_ = false;
    RefreshArguments();
}

void TrmkXML::SetPlikXML(const std::string& fileName)
{
    loading_ = true;
    try {
        // Reading and parsing come before any change to the document, source or file name, so a
        // bad file leaves the previous ones in place.
        const std::string text = LoadAnsiTextFromFile(fileName);
        xmlDocPtr doc = Parse(text);
        source_ = text;
        fileName_ = fileName;
        signature_ = false;
        Load(doc, HasDeclaration(text));
    } catch (...) {
        loading_ = false;
        throw;
    }
    loading_ = false;
    RefreshArguments();
}

void TrmkXML::Load(_xmlDoc* doc, bool declaration)
{
    // Takes ownership of doc. The items point into the old document, so they go before reset()
    // frees it.
    MainView->clear();
    doc_.reset(doc);
    BuildTree(declaration);
}

void TrmkXML::BuildTree(bool declaration)
{
    if (declaration) {
        auto* item = new QTreeWidgetItem(MainView);
        item->setText(0, QStringLiteral("xml"));
        item->setData(0, kDeclarationRole, true);
    }
    for (xmlNodePtr c = doc_->children; c != nullptr; c = c->next)
        AddNode(c, nullptr);
    // A declaration or comment at the top has no children, so the second item is tried: an "xml"
    // item followed by the root gets the root opened. With two childless items first, nothing is
    // expanded.
    if (MainView->topLevelItemCount() > 0) {
        QTreeWidgetItem* first = MainView->topLevelItem(0);
        if (first->childCount() > 0)
            first->setExpanded(true);
        else if (MainView->topLevelItemCount() > 1 && MainView->topLevelItem(1)->childCount() > 0)
            MainView->topLevelItem(1)->setExpanded(true);
    }
}

void TrmkXML::AddNode(_xmlNode* node, QTreeWidgetItem* parent)
{
    // Indentation between elements is left out. White space that is an element's whole content is
    // not lost: that element is a leaf, and its text goes to the memo.
    if (node->type == XML_TEXT_NODE && xmlIsBlankNode(node))
        return;
    // Once found, the flag stays set for the rest of the document. The name is compared in upper
    // case and without its prefix, so ds:Signature counts.
    if (!signature_ && node->type == XML_ELEMENT_NODE) {
        const std::string upper = Upper(qel::Text(node->name));
        signature_ = upper == "SIGNATURE" || upper == "AUTHSIGNATURE";
    }
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(MainView);
    item->setText(0, QString::fromStdString(XmlNodeCaption(node)));
    item->setData(0, kNodeRole, QVariant::fromValue(reinterpret_cast<quintptr>(node)));
    // A leaf gets no child items because RefreshArguments() shows its text in the memo.
    if (!IsLeaf(node))
        for (xmlNodePtr c = node->children; c != nullptr; c = c->next)
            AddNode(c, item);
}

bool TrmkXML::IsData() const { return MainView->topLevelItemCount() > 0; }

bool TrmkXML::IsNode() const { return MainView->currentItem() != nullptr; }

QTreeWidgetItem* TrmkXML::TreeNode() const { return MainView->currentItem(); }

_xmlNode* TrmkXML::XMLNode() const
{
    QTreeWidgetItem* item = MainView->currentItem();
    // The declaration's item has no node role, so its value reads as 0 and the result is null,
    // just as with nothing selected.
    return item != nullptr ? reinterpret_cast<_xmlNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

void TrmkXML::RefreshArguments()
{
    grdArgumenty->setRowCount(0);
    NazwaPola->clear();
    DBMemo->clear();
    QTreeWidgetItem* item = MainView->currentItem();
    // Tested before XMLNode(), which gives null for the declaration and would leave the grid
    // empty.
    if (item != nullptr && item->data(0, kDeclarationRole).toBool() && doc_) {
        // The declaration's pseudo-attributes.
        Memo->hide();
        Arguments->setCurrentIndex(0);
        auto row = [this](const char* name, const std::string& value) {
            if (value.empty())
                return;
            const int at = grdArgumenty->rowCount();
            grdArgumenty->insertRow(at);
            grdArgumenty->setItem(at, 0, new QTableWidgetItem(QString::fromLatin1(name)));
            grdArgumenty->setItem(at, 1, new QTableWidgetItem(QString::fromStdString(value)));
        };
        row("version", qel::Text(doc_->version));
        row("encoding", qel::Text(doc_->encoding));
        // libxml2 stores 1 for yes, 0 for no and a negative value when nothing was declared; the
        // last gives an empty text, for which the helper adds no row.
        row("standalone", doc_->standalone == 1 ? "yes" : doc_->standalone == 0 ? "no" : "");
        return;
    }
    xmlNodePtr node = XMLNode();
    if (node == nullptr) {
        Memo->hide();
        return;
    }
    if (IsLeaf(node)) {
        xmlChar* text = xmlNodeGetContent(node);
        Memo->setPlainText(QString::fromStdString(qel::Text(text)));
        xmlFree(text);
        Memo->show();
    } else {
        Memo->hide();
    }
    Arguments->setCurrentIndex(0);
    // Only element nodes have properties; other kinds, such as a DTD, are laid out differently, so
    // the field must not be read from them. A comment therefore ends here with just its memo text.
    if (node->type != XML_ELEMENT_NODE)
        return;
    // Namespace declarations are kept in a separate list by libxml2, so they do not show up in the
    // grid.
    for (xmlAttrPtr a = node->properties; a != nullptr; a = a->next) {
        const int row = grdArgumenty->rowCount();
        grdArgumenty->insertRow(row);
        std::string name = qel::Text(a->name);
        if (a->ns != nullptr && a->ns->prefix != nullptr)
            name = qel::Text(a->ns->prefix) + ":" + name;
        // An attribute's value is a list of nodes; the last argument has entity references
        // replaced by their text. The string is allocated and is freed below.
        xmlChar* value = xmlNodeListGetString(node->doc, a->children, 1);
        grdArgumenty->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(name)));
        grdArgumenty->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(qel::Text(value))));
        xmlFree(value);
    }
}

void TrmkXML::ShowCurrentArgument(int row)
{
    // The row is -1 when the grid loses its current cell.
    if (row < 0 || row >= grdArgumenty->rowCount()) {
        NazwaPola->clear();
        DBMemo->clear();
        return;
    }
    NazwaPola->setText(grdArgumenty->item(row, 0)->text());
    DBMemo->setPlainText(grdArgumenty->item(row, 1)->text());
}

void TrmkXML::PlusClick() { MainView->expandAll(); }

void TrmkXML::MinusClick() { MainView->collapseAll(); }

void TrmkXML::btnTekstClick()
{
    std::string text;
    if (doc_) {
        xmlChar* mem = nullptr;
        int size = 0;
        // Serialises the parsed tree as UTF-8 without reindenting, so the result can differ from
        // source_, for instance in attribute quotes or encoding.
        xmlDocDumpFormatMemoryEnc(doc_.get(), &mem, &size, "UTF-8", 0);
        text.assign(reinterpret_cast<char*>(mem), static_cast<std::size_t>(size));
        xmlFree(mem);
    }
    if (text.empty())
        throw Error("Brak danych");
    if (!TextViewer())
        FunkcjaNiedostepna("PokazTekstXML");
    TextViewer()(text);
}

void TrmkXML::ZapiszJakoClick()
{
    if (source_.empty())
        throw Error("Brak danych do zapisu");
    const std::string file = ChooseSaveFile ? ChooseSaveFile() : std::string();
    if (file.empty())
        return;
    // An existing file is replaced only after a yes; a cancelled choice comes back empty and has
    // already ended the save without an error.
    if (QFileInfo::exists(QString::fromStdString(file)) &&
        !AskYesNoLines({"Wskazany plik istnieje", "Czy zapisać dane na jego miejsce ?"}))
        return;
    SaveAnsiTextToFile(source_, file);
}

// --- the dialog ------------------------------------------------------------------

TdlgXML::TdlgXML(QWidget* parent) : TdlgDialogs(parent)
{
    setWindowTitle(QStringLiteral("Dane XML"));
    rmkXML = new TrmkXML(DataArea());
    rmkXML->setObjectName("rmkXML");
    DataLayout()->addWidget(rmkXML, 1);
    btnCancel->hide();
    resize(760, 520);
}

void TdlgXML::Install()
{
    TdlgDialogs::Install();
    if (!ArgsAsString(0).empty())
        setWindowTitle(QString::fromStdString(ArgsAsString(0)));
    // The override cursor is a stack shared by the whole application, so the normal and the
    // failing path each have to pop it once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        rmkXML->SetXML(xml);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void PokazXML(const std::string& xml, const std::string& tytul)
{
    FormRef<TdlgXML> dialog;
    dialog = new TdlgXML();
    // Install() loads this field into the view, so it is filled before the dialog runs; tytul
    // travels as argument 0 and, unless empty, replaces the window title.
    dialog->xml = xml;
    DialogOptions options;
    options.args = {Arg(tytul)};
    options.release = true;
    ExecuteDialog(dialog, options);
}

} // namespace qel

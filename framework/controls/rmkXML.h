#pragma once
// The XML viewer frame: the nodes of a document as a tree, the selected
// node's attributes as a name/value list and a text node's value in a memo;
// expanding and collapsing the tree, the plain text view and saving to a
// file. Dialogs place it inline; PokazXML shows a text in a dialog of its own.
#include "QelForms.h"

#include <QFrame>

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QLineEdit;

struct _xmlDoc;
struct _xmlNode;

namespace qel {

class TrmkXML : public QFrame {
    Q_OBJECT
public:
    explicit TrmkXML(QWidget* parent = nullptr);
    ~TrmkXML() override;

    std::string Tytul() const;
    void SetTytul(const std::string& tytul);
    // The source text (UTF-8, kept as given); writing it loads and shows the
    // document (an empty text clears the frame). A text that is not
    // well-formed raises qel::Error; the source text is replaced all the
    // same and the previous tree stays.
    const std::string& XML() const { return source_; }
    void SetXML(const std::string& xml);
    std::string PlikXML() const { return fileName_; }
    void SetPlikXML(const std::string& fileName);

    bool IsData() const;
    bool IsNode() const;
    QTreeWidgetItem* TreeNode() const;
    _xmlNode* XMLNode() const;
    // The document holds an element named SIGNATURE or AUTHSIGNATURE (any
    // case): only that such an element is there, nothing of its validity.
    bool PodpisElektroniczny() const { return signature_; }

    void PlusClick();
    void MinusClick();
    void btnTekstClick();
    void ZapiszJakoClick();
    // The save dialog's choice; replaceable for tests.
    std::function<std::string()> ChooseSaveFile;

    QTreeWidget* MainView;
    QTableWidget* grdArgumenty;
    QPlainTextEdit* Memo;
    QTabWidget* Arguments;
    QLineEdit* NazwaPola;
    QPlainTextEdit* DBMemo;
    QPushButton* Plus;
    QPushButton* Minus;
    QPushButton* btnTekst;
    QPushButton* ZapiszJako;

private:
    void Load(_xmlDoc* doc, bool declaration);
    void BuildTree(bool declaration);
    void AddNode(_xmlNode* node, QTreeWidgetItem* parent);
    void RefreshArguments();
    void ShowCurrentArgument(int row);

    QLabel* PanelTytulu;
    std::string source_;
    std::string fileName_;
    bool loading_ = false;
    bool signature_ = false;
    std::unique_ptr<_xmlDoc, void (*)(_xmlDoc*)> doc_;
};

// The caption of a tree node: the qualified name, then " (" description ")"
// from the id/type, name and number attributes.
std::string XmlNodeCaption(_xmlNode* node);

// Where the text view goes (the program's browser window); without one the
// "Tekst" button fails plainly.
using PokazTekstXMLFn = std::function<void(const std::string& text)>;
PokazTekstXMLFn UstawPokazTekstXML(PokazTekstXMLFn fn);

class TdlgXML : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgXML(QWidget* parent = nullptr);
    void Install() override;
    TrmkXML* rmkXML;
    std::string xml;   // the text PokazXML hands over
};

// Shows the XML text in a modal dialog titled `tytul` ("Dane XML" when empty).
void PokazXML(const std::string& xml, const std::string& tytul);

} // namespace qel

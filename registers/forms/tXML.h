#pragma once
// The viewer "Przeglądarka": an XML text, an XML document through its
// stylesheet, or a web page. Nothing it shows runs a script: the text view
// renders HTML only, a stylesheet is applied in memory with every file and
// network access of the transformation refused, and nothing is written to a
// file the document names. A web page opens in the desktop's browser.
#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextBrowser;

namespace qel {

class TtekstXML : public QDialog {
    Q_OBJECT
public:
    explicit TtekstXML(QWidget* parent = nullptr);
    QTextBrowser* WebBrowser = nullptr;
    QLabel* Postep = nullptr;
    QPushButton* btnOK = nullptr;
    QCheckBox* CheckBox = nullptr;   // shown only with a caption
    void SetCheckBoxCaption(const std::string& caption);
    void accept() override;
};

// The state of the check box when the viewer last closed with OK.
bool& TekstXMLCheckBoxState();

// The viewer over an XML text (shown as text); the caller shows it.
TtekstXML* NowyTekstXML(const std::string& text, bool utf8, const std::string& checkBoxCaption,
                        QWidget* parent = nullptr);
// The viewer over an XML document transformed by the stylesheet text.
TtekstXML* NowyXMLZArkuszemStylu(const std::string& xml, const std::string& stylesheet, QWidget* parent = nullptr);

// The three routines; true when the window closed with OK.
bool PokazTekstXML(const std::string& text, bool utf8, const std::string& checkBoxCaption);
bool PokazXMLZArkuszemStylu(const std::string& xml, const std::string& stylesheet);
// Without an embedded browser the page opens in the desktop's browser; the
// text to type and the HTML file are not supported there (the page's HTML is
// not kept).
bool PokazWPrzegladarce(const std::string& address, const std::string& komunikat, const std::string& plikHTML);
// How a page is opened (the desktop's browser); tests put their own.
std::function<bool(const std::string&)>& OtworzStroneWPrzegladarce();

// The stylesheet applied to the document in memory: HTML text. Any failure
// (malformed XML or stylesheet, a stylesheet reaching for a file or the
// network) raises qel::Error.
std::string PrzeksztalcXML(const std::string& xml, const std::string& stylesheet);

} // namespace qel

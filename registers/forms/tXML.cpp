#include "tXML.h"

#include "QelCodePages.h"
#include "QelErrors.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

namespace qel {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

struct DocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct SheetDeleter {
    void operator()(xsltStylesheet* s) const { xsltFreeStylesheet(s); }
};
struct PrefsDeleter {
    void operator()(xsltSecurityPrefs* p) const { xsltFreeSecurityPrefs(p); }
};
struct CtxtDeleter {
    void operator()(xsltTransformContext* c) const { xsltFreeTransformContext(c); }
};

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

} // namespace

bool& TekstXMLCheckBoxState()
{
    static bool state = false;
    return state;
}

std::function<bool(const std::string&)>& OtworzStroneWPrzegladarce()
{
    static std::function<bool(const std::string&)> open = [](const std::string& address) {
        return QDesktopServices::openUrl(QUrl(Q(address)));
    };
    return open;
}

TtekstXML::TtekstXML(QWidget* parent) : QDialog(parent)
{
    setObjectName("tekstXML");
    setWindowTitle(QStringLiteral("Przeglądarka"));
    auto* layout = new QVBoxLayout(this);
    WebBrowser = new QTextBrowser(this);
    WebBrowser->setObjectName("WebBrowser");
    // Links are not followed: the window shows the document and nothing else.
    WebBrowser->setOpenLinks(false);
    WebBrowser->setOpenExternalLinks(false);
    layout->addWidget(WebBrowser, 1);
    auto* panel = new QHBoxLayout;
    Postep = new QLabel(QStringLiteral("Pobieranie danych"), this);
    Postep->setObjectName("Postep");
    CheckBox = new QCheckBox(this);
    CheckBox->setObjectName("CheckBox");
    CheckBox->hide();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    panel->addWidget(Postep, 1);
    panel->addWidget(CheckBox);
    panel->addWidget(btnOK);
    layout->addLayout(panel);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    TekstXMLCheckBoxState() = false;
    resize(800, 600);
}

void TtekstXML::SetCheckBoxCaption(const std::string& caption)
{
    CheckBox->setText(Q(caption));
    CheckBox->setVisible(!caption.empty());
}

void TtekstXML::accept()
{
    TekstXMLCheckBoxState() = !CheckBox->isHidden() && CheckBox->isChecked();
    QDialog::accept();
}

std::string PrzeksztalcXML(const std::string& xml, const std::string& stylesheet)
{
    std::unique_ptr<xmlDoc, DocDeleter> doc(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, "UTF-8", kParseOptions));
    if (!doc)
        throw Error("Błędna budowa dokumentu XML");
    xmlDoc* sheetDoc = xmlReadMemory(stylesheet.data(), static_cast<int>(stylesheet.size()), nullptr, "UTF-8",
                                     kParseOptions);
    if (!sheetDoc)
        throw Error("Błędna budowa arkusza stylu");
    // The stylesheet owns its document from here on.
    std::unique_ptr<xsltStylesheet, SheetDeleter> sheet(xsltParseStylesheetDoc(sheetDoc));
    if (!sheet) {
        xmlFreeDoc(sheetDoc);
        throw Error("Błędna budowa arkusza stylu");
    }
    std::unique_ptr<xsltSecurityPrefs, PrefsDeleter> prefs(xsltNewSecurityPrefs());
    for (xsltSecurityOption option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                      XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
    std::unique_ptr<xsltTransformContext, CtxtDeleter> ctxt(xsltNewTransformContext(sheet.get(), doc.get()));
    if (!ctxt || xsltSetCtxtSecurityPrefs(prefs.get(), ctxt.get()) != 0)
        throw Error("Nie można przygotować przekształcenia XML");
    std::unique_ptr<xmlDoc, DocDeleter> result(
        xsltApplyStylesheetUser(sheet.get(), doc.get(), nullptr, nullptr, nullptr, ctxt.get()));
    if (!result || ctxt->state != XSLT_STATE_OK)
        throw Error("Przekształcenie XML nie powiodło się");
    xmlChar* out = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&out, &length, result.get(), sheet.get()) != 0)
        throw Error("Przekształcenie XML nie powiodło się");
    std::string html = out ? std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length)) : "";
    xmlFree(out);
    return html;
}

TtekstXML* NowyTekstXML(const std::string& text, bool utf8, const std::string& checkBoxCaption, QWidget* parent)
{
    auto* window = new TtekstXML(parent);
    // Shown as text: nothing in it is interpreted.
    window->WebBrowser->setPlainText(Q(utf8 ? text : TranslateDOS852(text, false)));
    window->SetCheckBoxCaption(checkBoxCaption);
    window->Postep->setText(QStringLiteral("Pobieranie zakończone"));
    return window;
}

TtekstXML* NowyXMLZArkuszemStylu(const std::string& xml, const std::string& stylesheet, QWidget* parent)
{
    auto* window = new TtekstXML(parent);
    // The stylesheet comes from the caller; the name the document gives it
    // is never used, so no file is written.
    if (stylesheet.empty()) {
        window->WebBrowser->setPlainText(Q(xml));
    } else {
        // The text view renders HTML and runs no script.
        window->WebBrowser->setHtml(Q(PrzeksztalcXML(xml, stylesheet)));
    }
    window->Postep->setText(QStringLiteral("Pobieranie zakończone"));
    return window;
}

bool PokazTekstXML(const std::string& text, bool utf8, const std::string& checkBoxCaption)
{
    std::unique_ptr<TtekstXML> window(NowyTekstXML(text, utf8, checkBoxCaption));
    return window->exec() == QDialog::Accepted;
}

bool PokazXMLZArkuszemStylu(const std::string& xml, const std::string& stylesheet)
{
    std::unique_ptr<TtekstXML> window(NowyXMLZArkuszemStylu(xml, stylesheet));
    return window->exec() == QDialog::Accepted;
}

bool PokazWPrzegladarce(const std::string& address, const std::string&, const std::string&)
{
    return OtworzStroneWPrzegladarce()(address);
}

} // namespace qel

#pragma once
// The windows over the Pharmindex drug base: the description of one package
// ("Opis produktu farmaceutycznego z bazy Pharmindex") and the dialog that
// shows one section of a drug's texts. Drug texts come from an outside
// party: they are shown by a rich-text view that runs no script and loads
// nothing (no file, no network address); nothing is written to a file.
#include "QelForms.h"

#include <QTextBrowser>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QVBoxLayout;

namespace qel {

class TdmPharmindex;
class TQelClientDataSet;

// A rich-text view of text from outside: links are not followed and no
// resource (picture, style sheet) is loaded from anywhere.
class TekstZObcegoZrodla : public QTextBrowser {
    Q_OBJECT
public:
    explicit TekstZObcegoZrodla(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

// The ten sections of a drug's texts: action, caption, PHI_Drugs column and
// the form state that enables the action.
struct SekcjaOpisuLeku {
    const char* action;
    const char* caption;
    const char* field;
    const char* state;
};
const std::array<SekcjaOpisuLeku, 10>& SekcjeOpisuLeku();

// The program's font-size shift ([PROGRAM] ZMIANAWIELKOSCICZCIONKI of the
// main window's system.ini); 0 without a main window.
int ZmianaCzcionkiProgramu();

// One section of a drug's texts: argument 0 the caption, argument 1 the text.
class TdlgPHI_browser : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgPHI_browser(QWidget* parent = nullptr);
    void Install() override;
    TekstZObcegoZrodla* WebBrowser = nullptr;
};

// Shows one section modally with the dialog kept in `dialog` for reuse.
void PokazSekcjeLeku(FormRef<TdlgPHI_browser>& dialog, const std::string& caption, const std::string& text,
                     QWidget* master);

// The read-only pages a package is described on, shared by the description
// dialog and the look-up: "Dane podstawowe", "Ryzyko stosowania" and
// "Producent", filled from the list's current row and its drug.
class StronyLekuPharmindex {
public:
    // Adds the pages to `pages`; "Dane podstawowe" gets `extra` (may be null)
    // under its fields.
    void Utworz(QTabWidget* pages, QWidget* extra);
    void Pokaz(TdmPharmindex& dm);

    QListWidget* Skladniki = nullptr;
    QLineEdit *KlasaTerapeutyczna = nullptr, *Recepta = nullptr, *Dostepnosc = nullptr, *DawkaDobowa = nullptr;
    QPlainTextEdit* ATC = nullptr;
    QCheckBox *HonorowiDawcy = nullptr, *Azbestoza = nullptr;
    QLineEdit *Pojazdy = nullptr, *Narkotyk = nullptr, *Laktacja = nullptr, *Ciaza = nullptr, *Trymestr1 = nullptr,
              *Trymestr2 = nullptr, *Trymestr3 = nullptr;
    QLineEdit *ProducentNazwa = nullptr, *Odpowiedzialny = nullptr, *Ulica = nullptr, *KodMiasto = nullptr,
              *TelefonFax = nullptr, *Email = nullptr, *Www = nullptr;
};

// The description of one package: argument 0 its package key.
class TdlgPHI_OpisProduktu : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgPHI_OpisProduktu(QWidget* parent = nullptr);
    ~TdlgPHI_OpisProduktu() override;
    void Install() override;

    TdmPharmindex& dm() { return *dm_; }
    TQelClientDataSet& Refundacja() { return *refundacja_; }
    QTabWidget* Strony = nullptr;
    StronyLekuPharmindex Dane;
    QLineEdit *Nazwa = nullptr, *Postac = nullptr, *Dawka = nullptr, *Opakowanie = nullptr, *Producent = nullptr,
              *Cena = nullptr, *LimitCeny = nullptr, *Wskazniki = nullptr;
    QCheckBox *DlaSeniora = nullptr, *DlaKobietWCiazy = nullptr;
    // One panel per reimbursed indication.
    QWidget* PanelRefundacji = nullptr;
    std::vector<TQelAction*> AkcjeSekcji;   // in the order of SekcjeOpisuLeku

private:
    void PokazRefundacje();

    std::unique_ptr<TdmPharmindex> dm_;
    std::unique_ptr<TQelClientDataSet> refundacja_;
    QVBoxLayout* refundacjaLayout_ = nullptr;
    FormRef<TdlgPHI_browser> browser_;
};

// Shows the description of the package modally.
void PokazOpisProduktuPharmindex(const std::string& packageId, QWidget* master = nullptr);

} // namespace qel

/*
 * Builds two modal batch forms that work over one register month, and opens them. An opener wraps
 * the sales module in a parameter object on its own stack, passes it with the register dictionary
 * to ExecuteForm and releases the form before returning. Install takes the module pointers from
 * that object and fills the disabled boxes with the accounting module's year, month and register
 * definition. Each form's ExecuteDBWork hands the work to a TPracaRejestruSprzedazy, together with
 * callbacks that write remarks and move the counter. The module pointers are null until Install
 * has run, so Sprzedaz() and Ksiegowe() must not be used earlier.
 */
#include "wRejestrSprzedazyZakupu.h"

#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelText.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

// The dictionary's lines with the value shown added when the dictionary
// lacks it, so a read-only box always shows what the run works on.
std::vector<std::string> LinieZWartoscia(const std::string& slownik, std::vector<std::string> lokalne,
                                         const std::string& klucz, const std::string& opis)
{
    std::vector<std::string> linie;
    bool jest = false;
    if (!slownik.empty()) {
        DictionaryBinding b;
        b.Dictionary = slownik;
        for (const DictionaryItem& p : b.Load()) {
            linie.push_back(p.key + "=" + p.text);
            // Dictionary keys are trimmed before the comparison, but the line itself keeps the key
            // as it was loaded.
            jest = jest || Trim(p.key) == klucz;
        }
    }
    for (const std::string& l : lokalne) {
        const std::size_t rowna = l.find('=');
        // A line without "=" is its own key, because substr(0, npos) returns the whole line.
        jest = jest || Trim(l.substr(0, rowna)) == klucz;
        linie.push_back(l);
    }
    // With key "7" missing from both sources, "7=" and the description are added as the last line;
    // when the key is found, nothing is added.
    if (!jest)
        linie.push_back(klucz + "=" + opis);
    return linie;
}

} // namespace

TwrkRejestrSprzedazyZakupu::TwrkRejestrSprzedazyZakupu(const QString& tytul, const QString& przycisk,
                                                       QWidget* parent)
    : TqelWorkForm(parent)
{
    setWindowTitle(tytul);
    panel_ = new QGroupBox(this);
    auto* g = new QGridLayout(panel_);
    // The boxes are created disabled and owned by the panel: they show what the run will work on
    // and cannot change it.
    auto pole = [&](const char* nazwa) {
        auto* c = new TQelComboBox(panel_);
        c->setObjectName(nazwa);
        c->setEnabled(false);
        return c;
    };
    ORok = pole("ORok");
    OMiesiac = pole("OMiesiac");
    // Install offers months 0 to 13, so fourteen rows show the whole list without scrolling.
    OMiesiac->setMaxVisibleItems(14);
    Rejestr = pole("Rejestr");
    auto* okres = new QLabel(QStringLiteral("Okres"), panel_);
    okres->setBuddy(ORok);
    g->addWidget(okres, 0, 0);
    g->addWidget(ORok, 0, 1);
    g->addWidget(OMiesiac, 0, 2);
    auto* rejestr = new QLabel(QStringLiteral("Rejestr"), panel_);
    rejestr->setBuddy(Rejestr);
    g->addWidget(rejestr, 1, 0);
    g->addWidget(Rejestr, 1, 1, 1, 2);
    g->setColumnStretch(3, 1);
    // The cast is unchecked and relies on the template's top layout being a QVBoxLayout; index 0
    // puts the panel above everything else.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, panel_);
    if (auto* strony = findChild<QTabWidget*>())
        strony->setTabText(0, QStringLiteral("  Wykaz dokumentów"));
    // Buttons are recognised by the action's present caption, so this loop must come before the
    // action is renamed below; afterwards the comparison would look for the new text.
    for (auto* button : findChildren<QPushButton*>())
        if (button->text() == actDBExecute->text())
            button->setText(przycisk);
    actDBExecute->setText(przycisk);
    TekstPytaniaDrukowania = "Czy drukować wykaz dokumentów ?";
    SkokLicznika = 1;
    resize(720, 520);
}

void TwrkRejestrSprzedazyZakupu::Install()
{
    // The pointers are taken once, before the base Install; a wrong parameter object or a missing
    // accounting module stops the installation with an error. The boxes below are refilled on
    // every call.
    if (!Installed()) {
        obiekt_ = dynamic_cast<TObiektSprzedazy*>(ParamObject());
        if (!obiekt_)
            throw Error("Obiekt parametrów nie jest modułem sprzedaży i zakupów");
        FdmSprzedazZakupy = &obiekt_->Modul;
        FdmDokumentyKsiegowe = FdmSprzedazZakupy->dmDokumentyKsiegowe();
        if (!FdmDokumentyKsiegowe)
            throw Error("Brak modułu dokumentów księgowych");
    }
    TqelWorkForm::Install();
    const std::string rok = std::to_string(FdmDokumentyKsiegowe->Rok());
    ORok->SetLocalDictionary(LinieZWartoscia("Lata", {}, rok, rok));
    ORok->SetValue(rok);
    std::vector<std::string> miesiace;
    DictionaryBinding b;
    b.Dictionary = "Miesiace";
    const std::vector<DictionaryItem> nazwy = b.Load();
    // Each month starts with the name from AccountingMonthName, and an entry of the "Miesiace"
    // dictionary with the same number replaces it. Month 3 becomes "3=" followed by the name
    // chosen.
    for (int m = 0; m <= 13; ++m) {
        std::string nazwa = AccountingMonthName(m);
        for (const DictionaryItem& p : nazwy)
            if (Trim(p.key) == std::to_string(m))
                nazwa = p.text;
        miesiace.push_back(std::to_string(m) + "=" + nazwa);
    }
    OMiesiac->SetLocalDictionary(miesiace);
    OMiesiac->SetValue(std::to_string(FdmDokumentyKsiegowe->Miesiac()));
    // No dictionary name is given here, so the choices are just the lines of argument 0, plus
    // "Rejestr 12" when definition 12 is not among them.
    const std::string definicja = std::to_string(FdmDokumentyKsiegowe->DefinicjaDokKsiegowego());
    Rejestr->SetLocalDictionary(
        LinieZWartoscia({}, SplitString(ArgsAsString(0), "\n"), definicja, "Rejestr " + definicja));
    Rejestr->SetValue(definicja);
}

// Turns a missing system module into an error, so callers can use the reference without testing
// it.
TdmSystem& TwrkRejestrSprzedazyZakupu::System() const
{
    TdmSystem* s = dmSystem();
    if (!s)
        throw Error("Brak połączenia z bazą danych");
    return *s;
}

// The callbacks capture this form, so the returned object must not be used after the form is gone.
TPostepRejestru TwrkRejestrSprzedazyZakupu::Postep()
{
    TPostepRejestru p;
    p.Dokument = [this](const std::string& opis) { DoUwag(opis); };
    p.Dopisz = [this](const std::string& tekst) { DoUwag(tekst, true); };
    p.Licznik = [this] { PlusLicznik(); };
    return p;
}

// ---------------------------------------------------------------------------

TwrkAktualizacjaVatSprzedazyZakupu::TwrkAktualizacjaVatSprzedazyZakupu(QWidget* parent)
    : TwrkRejestrSprzedazyZakupu(QStringLiteral("Aktualizacja danych rejestru VAT"),
                                 QStringLiteral("Aktualizuj dane rejestru VAT dla dokumentów rejestru"), parent)
{
    setObjectName("wrkAktualizacjaVatSprzedazyZakupu");
}

void TwrkAktualizacjaVatSprzedazyZakupu::Install()
{
    TwrkRejestrSprzedazyZakupu::Install();
    TekstPytania = "Czy rozpocząć aktualizację ?";
}

void TwrkAktualizacjaVatSprzedazyZakupu::ExecuteDBWork()
{
    TPracaRejestruSprzedazy(System(), Sprzedaz()).AktualizacjaVat(Postep());
}

// ---------------------------------------------------------------------------

TwrkDekretacjaSprzedazyZakupu::TwrkDekretacjaSprzedazyZakupu(QWidget* parent)
    : TwrkRejestrSprzedazyZakupu(QStringLiteral("Dekretacja dokumentów rejestru"),
                                 QStringLiteral("Dekretuj dokumenty rejestru"), parent)
{
    setObjectName("wrkDekretacjaSprzedazyZakupu");
    TylkoUsun = new QCheckBox(QStringLiteral("Tylko usuń dekretację"), Panel());
    TylkoUsun->setObjectName("TylkoUsun");
    static_cast<QGridLayout*>(Panel()->layout())->addWidget(TylkoUsun, 2, 1, 1, 2);
    // The question follows the choice; then the template asks it.
    auto pytanie = actDBExecute->BeforeTransaction;
    // The earlier handler was copied above because this assignment replaces it. It is called last,
    // once TekstPytania matches the check box, and skipped when it was empty.
    actDBExecute->BeforeTransaction = [this, pytanie](TQelDBAction& a) {
        TekstPytania = TylkoUsun->isChecked() ? "Czy rozpocząć usuwanie dekretacji ?" : "Czy rozpocząć dekretację ?";
        if (pytanie)
            pytanie(a);
    };
}

void TwrkDekretacjaSprzedazyZakupu::ExecuteDBWork()
{
    // Without a parameter object an empty function is passed on in place of the posting.
    TObiektSprzedazy* o = Obiekt();
    TPracaRejestruSprzedazy(System(), Sprzedaz())
        .Dekretacja(TylkoUsun->isChecked(), o ? o->DekretacjaDokumentu : std::function<void()>{}, Postep());
}

// ---------------------------------------------------------------------------

namespace {

template <class T>
void OtworzPrace(TdmSprzedazZakupy& sprzedaz, const std::string& slownikRejestru,
                 const std::function<void()>& dekretacja, QWidget* master)
{
    // The form gets only the address of this local object, so the form has to be released before
    // the function returns, on the normal path and on the error path alike.
    TObiektSprzedazy obiekt(sprzedaz);
    obiekt.DekretacjaDokumentu = dekretacja;
    FormRef<T> okno;
    FormOptions o;
    o.modal = true;
    o.args = {slownikRejestru};
    o.paramObject = &obiekt;
    o.masterForm = master;
    try {
        ExecuteForm(okno, o);
    } catch (...) {
        // Releases the form while the parameter object still exists, then lets the caller see the
        // original error.
        ReleaseForm(okno);
        throw;
    }
    ReleaseForm(okno);
}

} // namespace

void OtworzAktualizacjeVatRejestru(TdmSprzedazZakupy& sprzedaz, const std::string& slownikRejestru, QWidget* master)
{
    // The VAT update takes no posting function, so DekretacjaDokumentu stays empty.
    OtworzPrace<TwrkAktualizacjaVatSprzedazyZakupu>(sprzedaz, slownikRejestru, {}, master);
}

void OtworzDekretacjeRejestru(TdmSprzedazZakupy& sprzedaz, const std::string& slownikRejestru,
                              const std::function<void()>& dekretacjaDokumentu, QWidget* master)
{
    OtworzPrace<TwrkDekretacjaSprzedazyZakupu>(sprzedaz, slownikRejestru, dekretacjaDokumentu, master);
}

} // namespace qel

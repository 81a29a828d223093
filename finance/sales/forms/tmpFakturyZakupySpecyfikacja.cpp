// The invoice form template's lines: the line actions (a new line, its
// save with the posting of the difference only, cancel, delete, renumber,
// the header's sums reconciled, the previous price again), the line's
// controls with their dictionaries and states, the register's price-list
// dictionaries, and the fillers that take a line from a sales price, a
// procedure, a stock lot or a product (or a new product card).
#include "tmpFakturyZakupy.h"

#include "OpisyDefinicji.h"
#include "QelCodePages.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "QelWaitCursor.h"
#include "dCennikiSprzedazy.h"
#include "dDokumentyKsiegowe.h"
#include "dProduktyMagazynu.h"
#include "dSprzedazZakupy.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "oMagazynu.h"
#include "fProduktyMagazynu.h"
#include "fStanyMagazynu.h"
#include "sFirmy.h"
#include "sProdukty.h"
#include "sStanyMagazynowe.h"
#include "sWyborCeny.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace qel {

namespace {

// Sets a flag for a scope, cleared also when an exception passes.
struct Flaga {
    // The destructor writes false, not the value found on entry, so two guards on the same flag
    // must not nest: the inner one would clear it while the outer scope still runs. The reference
    // member means the flag has to outlive the guard.
    explicit Flaga(bool& f) : flaga(f) { flaga = true; }
    ~Flaga() { flaga = false; }
    bool& flaga;
};

// Runs its handler on a double click of the widget it watches.
class PodwojneKlikniecie : public QObject {
public:
    // Passing the watched widget as the parent ties the filter's life to it, so nobody has to
    // remove or delete the filter.
    PodwojneKlikniecie(QObject* rodzic, std::function<void()> f) : QObject(rodzic), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The handler runs first, and the event then goes on through the base class, which does
        // not consume it. The widget still gets its own double click, for example to select text.
        if (e->type() == QEvent::MouseButtonDblClick)
            f_();
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> f_;
};

// A stock or product row as the line reads it.
TowarDoLinii TowarZWiersza(TQelClientDataSet& w)
{
    // Stock rows and product rows do not carry the same columns, so each read tolerates a missing
    // field. Shared by PozycjaZeStanu and PozycjaZProduktu.
    TowarDoLinii t;
    t.Klucz = FieldIntIfPresent(w, "Klucz");
    t.Produkt = FieldIntIfPresent(w, "produkt");
    t.NazwaHandlowa = TrimmedTextIfPresent(w, "Nazwa_Handlowa");
    t.Producent = TrimmedTextIfPresent(w, "Producent");
    t.Sww = TrimmedTextIfPresent(w, "SWW");
    t.Vat = TrimmedTextIfPresent(w, "Vat");
    t.Jm = TrimmedTextIfPresent(w, "JM");
    t.JmEwid = TrimmedTextIfPresent(w, "JM_EWID");
    t.IloscWOpak = FieldDecimalIfPresent(w, "ILOSC_W_OPAK", 4);
    // Touched only when the row has the column, so a row without a package price leaves the member
    // at its default instead of an explicitly read value.
    if (w.FindField("cenaOpak"))
        t.CenaOpak = FieldDecimalIfPresent(w, "cenaOpak", 4);
    return t;
}

} // namespace

// ---- the register's price lists

std::vector<CennikSprzedazy> TfrmFakturyZakupyTemplate::Cenniki() const
{
    // Walks the price module's own data set, not a copy, so the row other code stands on must be
    // put back afterwards. A missing module or a closed set gives an empty list, which callers
    // pass on as it is.
    std::vector<CennikSprzedazy> cenniki;
    if (!FdmCennikiSprzedazy)
        return cenniki;
    TQelClientDataSet& c = FdmCennikiSprzedazy->CennikiSprzedazy;
    if (!c.Active())
        return cenniki;
    // The position is kept as a record number; zero or less means there was no current row, and
    // then nothing is restored.
    const int biezacy = c.RecNo();
    // Bound controls are held off during the walk, otherwise they would follow the cursor through
    // every price list. They are released only after the row is restored.
    c.DisableControls();
    for (c.First(); !c.Eof(); c.Next())
        cenniki.push_back({FieldIntIfPresent(c, "KLUCZ"), TrimmedTextIfPresent(c, "NAZWA"), TrimmedTextIfPresent(c, "TYP"), TrimmedTextIfPresent(c, "TYPCENY"), FieldIntIfPresent(c, "ZAKLAD")});
    if (biezacy > 0)
        c.SetRecNo(biezacy);
    c.EnableControls();
    return cenniki;
}

// Gives the register's price-list entries as one text, a line break between entries and none at
// the end. Two entries "3=A" and "5=B" become "3=A\n5=B"; no entries give an empty string.
std::string TfrmFakturyZakupyTemplate::SlownikCennikow(bool ATylkoPodstawowe) const
{
    std::string t;
    for (const std::string& l : SlownikCennikowRejestru(OpisDefDokksiegowego, Cenniki(), ATylkoPodstawowe))
        t += (t.empty() ? "" : "\n") + l;
    return t;
}

bool TfrmFakturyZakupyTemplate::SaCennikiPodstawowe() const
{
    return SaCennikiPodstawoweRejestru(OpisDefDokksiegowego, Cenniki());
}

// The helper gets the warehouse names through a callback, so it needs no database of its own. A
// unit that is not found, or a missing system module, yields an empty name instead of an error.
std::string TfrmFakturyZakupyTemplate::SlownikMagazynow() const
{
    std::string t;
    for (const std::string& l : SlownikMagazynowRejestru(OpisDefDokksiegowego, Cenniki(), [this](std::int64_t z) {
             const auto d = dmSystem() ? ZakladCennikaWBazie(*dmSystem(), z) : std::nullopt;
             return d ? Trim(d->Nazwa) : std::string();
         }))
        t += (t.empty() ? "" : "\n") + l;
    return t;
}

std::int64_t TfrmFakturyZakupyTemplate::CennikDlaMagazynu(std::int64_t AMag) const
{
    return CennikDlaMagazynuRejestru(OpisDefDokksiegowego, Cenniki(), AMag);
}

// Turns the "key=text" lines of FSlownikCennikow into the map that the save and delete of a line
// hand to the posting. "12=Leki" becomes 12 -> "Leki". The split is at the first equals sign, so
// later ones stay in the text, and of two lines with one key the last wins.
std::map<std::int64_t, std::string> TfrmFakturyZakupyTemplate::SlownikDekretacji() const
{
    std::map<std::int64_t, std::string> s;
    for (const std::string& l : FSlownikCennikow) {
        const std::size_t r = l.find('=');
        if (r == std::string::npos)
            continue;
        // A key that is not a number, or is too large for the type, makes stoll throw; that line
        // is skipped and the rest are still read.
        try {
            s[std::stoll(Trim(l.substr(0, r)))] = l.substr(r + 1);
        } catch (const std::exception&) {
        }
    }
    return s;
}

// ---- the line's price list and VAT year

void TfrmFakturyZakupyTemplate::UstawDaneCennika()
{
    // Keeps FDaneCennika in step with the current line's price list. Code that chooses a look-up
    // or a warehouse from FDaneCennika relies on this having run for the current line.
    if (!FdmSprzedazZakupy)
        return;
    TQelClientDataSet& s = FdmSprzedazZakupy->SpecyfikacjaFaktury;
    // With no open set or no line the key is 0, so the data of a line that has gone is replaced
    // too and not carried over.
    const std::int64_t cennik = s.Active() && !s.IsEmpty() ? FieldIntIfPresent(s, "CENNIK") : 0;
    // The key doubles as the cache check: while the line stays on the same list, neither the unit
    // is looked up again nor the sales module told again.
    if (cennik == FDaneCennika.Cennik)
        return;
    FDaneCennika = DaneCennikaLinii(
        cennik, Cenniki(),
        [this](std::int64_t z) { return dmSystem() ? ZakladCennikaWBazie(*dmSystem(), z) : std::nullopt; }, Typ);
    FdmSprzedazZakupy->SetZakladCennika(FDaneCennika.Zaklad);
}

// Finds the year whose VAT rates the line's rate list offers. The first positive value wins: the
// line's RokVatBiezacy, the header's ROKVAT, the header's VATROK, then the form's year. With 0 on
// the line, 0 in ROKVAT and 2023 in VATROK, the result is 2023.
void TfrmFakturyZakupyTemplate::UstawRokStawekVat()
{
    if (!FdmSprzedazZakupy || !dmDokumentyKsiegowe())
        return;
    TQelClientDataSet& s = FdmSprzedazZakupy->SpecyfikacjaFaktury;
    TQelClientDataSet& h = Naglowek();
    const bool naglowek = h.Active() && !h.IsEmpty();
    int rok = s.Active() && !s.IsEmpty() ? static_cast<int>(FieldIntIfPresent(s, "RokVatBiezacy")) : 0;
    if (rok <= 0 && naglowek)
        rok = static_cast<int>(FieldIntIfPresent(h, "ROKVAT"));
    if (rok <= 0 && naglowek)
        rok = static_cast<int>(FieldIntIfPresent(h, "VATROK"));
    if (rok <= 0)
        rok = Rok();
    // The group is set on the combo only when the year changes, so frequent calls do not reset the
    // rate dictionary.
    if (rok == FRokVAT)
        return;
    FRokVAT = rok;
    stawkaLinii_->SetGroup(std::to_string(rok));
}

// ---- the line's actions

void TfrmFakturyZakupyTemplate::AkcjeSpecyfikacji()
{
    // Builds the actions from the table first and attaches the handlers by name afterwards. A name
    // used below must therefore exist in the table. Rows marked Sterujaca get no refresh after
    // triggering here and no button in GrupaSpecyfikacji.
    for (const AkcjaSzablonuFaktur& a : AkcjeSpecyfikacjiFaktur()) {
        const std::string nazwa = a.Nazwa;
        // These four work inside a database transaction and so get the class with the transaction
        // hooks. The unchecked casts in db and zwykla below depend on this split: moving a name in
        // or out of it means changing the helper used to fetch it.
        const bool bazodanowa = nazwa == "actSpcZapisz" || nazwa == "actSpcUsun" ||
                                nazwa == "actPrzenumerowanieSpecyfikacji" || nazwa == "actUzgodnienieSpecyfikacji";
        TQelCustomAction* akcja = bazodanowa ? static_cast<TQelCustomAction*>(new TQelDBAction(QString::fromUtf8(a.Tekst), ActionList()))
                                             : new TQelAction(QString::fromUtf8(a.Tekst), ActionList());
        akcja->setObjectName(QString::fromStdString(nazwa));
        akcja->SetActionStates(StanyAkcjiFaktur(a));
        if (a.Sterujaca)
            akcja->SetAlterReadOnly(true);
    }
    // The states follow what a line action did.
    for (const AkcjaSzablonuFaktur& a : AkcjeSpecyfikacjiFaktur())
        if (!a.Sterujaca)
            connect(Akcja(a.Nazwa), &QAction::triggered, this, [this] { OdswiezStanySpecyfikacji(); });
    auto db = [this](const char* nazwa) { return static_cast<TQelDBAction*>(Akcja(nazwa)); };
    auto zwykla = [this](const char* nazwa) { return static_cast<TQelAction*>(Akcja(nazwa)); };
    // The question is put before the transaction starts, so none is held open while the user
    // decides. A "no" leaves by SilentAbort and the work inside the transaction is not reached.
    // The text is captured as a pointer, so it must outlive the action, as the message constants
    // do.
    auto pytanie = [](TQelDBAction* a, const char* tekst) {
        a->BeforeTransaction = [tekst](TQelDBAction&) {
            if (!AskYesNo(tekst))
                throw SilentAbort();
        };
    };

    zwykla("actSpcNowa")->OnExecute = [this](TQelAction&) { NowaPozycjaSpecyfikacji(); };

    // The saved line posts only its difference: the snapshot before the
    // edit taken back, the line as saved booked, the booking lines renumbered.
    TQelDBAction* zapisz = db("actSpcZapisz");
    // UsuwanieFaktury is raised for a save as well as for a delete, since both take booked amounts
    // back. The guard lowers it even when the posting throws. Saving the line and posting it share
    // one transaction, so one cannot be kept without the other.
    zapisz->InsideTransaction = [this](TQelDBAction&) {
        TQelWaitCursor klepsydra;
        TdmDokumentyKsiegowe& m = *dmDokumentyKsiegowe();
        const Flaga usuwanie(m.UsuwanieFaktury);
        FdmSprzedazZakupy->SpecyfikacjaFakturyZapiszIDekretuj(SlownikDekretacji());
    };
    // The list and item are remembered only once the save is committed, so a save that was rolled
    // back leaves the earlier pair in place for actPoprzedniaCena.
    zapisz->AfterCommit = [this](TQelDBAction&) {
        TQelClientDataSet& s = FdmSprzedazZakupy->SpecyfikacjaFaktury;
        if (s.Active() && !s.IsEmpty()) {
            FOstatniCennik = FieldIntIfPresent(s, "CENNIK");
            FOstatniaPozycjaCennika = FieldIntIfPresent(s, "POZYCJACENNIKA");
        }
        OdswiezSzukanie();
    };
    zwykla("actSpcAnuluj")->OnExecute = [this](TQelAction&) { FdmSprzedazZakupy->SpecyfikacjaFakturyAnuluj(); };

    TQelDBAction* usun = db("actSpcUsun");
    pytanie(usun, KomunikatySpecyfikacji::CzyUsunac);
    // The line and its posting go in the same transaction, with the same dictionary and flag as
    // the save. The search is refreshed only after the commit.
    usun->InsideTransaction = [this](TQelDBAction&) {
        TQelWaitCursor klepsydra;
        TdmDokumentyKsiegowe& m = *dmDokumentyKsiegowe();
        const Flaga usuwanie(m.UsuwanieFaktury);
        FdmSprzedazZakupy->SpecyfikacjaFakturyUsunIDekretuj(SlownikDekretacji());
    };
    usun->AfterCommit = [this](TQelDBAction&) { OdswiezSzukanie(); };

    TQelDBAction* przenumeruj = db("actPrzenumerowanieSpecyfikacji");
    pytanie(przenumeruj, KomunikatySpecyfikacji::CzyPrzenumerowac);
    // Przetwarzanie stays raised while the lines get their new numbers and drops on every way out,
    // an exception included.
    przenumeruj->InsideTransaction = [this](TQelDBAction&) {
        TQelWaitCursor klepsydra;
        const Flaga przetwarzanie(Przetwarzanie);
        FdmSprzedazZakupy->PrzenumerowanieSpecyfikacji();
    };

    TQelDBAction* uzgodnij = db("actUzgodnienieSpecyfikacji");
    pytanie(uzgodnij, KomunikatySpecyfikacji::CzyUzgodnic);
    uzgodnij->InsideTransaction = [this](TQelDBAction&) {
        TQelWaitCursor klepsydra;
        FdmSprzedazZakupy->UzgodnienieKwotDokumentu();
    };
    uzgodnij->AfterCommit = [](TQelDBAction&) { InfoMessage(KomunikatySpecyfikacji::Uzgodniono); };

    // The price of the last saved line again, while the price module still
    // stands on it.
    zwykla("actPoprzedniaCena")->OnExecute = [this](TQelAction&) {
        // Both the list and the item must match. If the last saved line used list 3, item 120, and
        // the price module has since moved to item 121, the action does nothing, because
        // PozycjaZCeny would fill the line from the wrong row.
        TQelClientDataSet& c = FdmCennikiSprzedazy->CenySprzedazy;
        if (c.Active() && !c.IsEmpty() && FieldIntIfPresent(c, "CENNIK") == FOstatniCennik &&
            FieldIntIfPresent(c, "KLUCZ") == FOstatniaPozycjaCennika)
            PozycjaZCeny();
    };

    // The external module's line: the form's own transaction, so that the
    // line and its posting are kept or lost together.
    auto* modul = new TQelDBAction("Specyfikacja modułu zewnętrznego", ActionList());
    // Created outside the action table, so it gets neither a button nor the shared state refresh.
    // It has no handler at this point; the object name is how other code can find it.
    modul->setObjectName("actSpcModulu");
    modul->SetHidden(true);
}

// Any earlier observer is removed first, so calling this twice with true still leaves a single
// one. The callback captures the form, so it must be switched off before the form goes away if the
// data set lives longer.
void TfrmFakturyZakupyTemplate::ObserwujSpecyfikacje(bool obserwuj)
{
    if (!FdmSprzedazZakupy)
        return;
    TQelClientDataSet& s = FdmSprzedazZakupy->SpecyfikacjaFaktury;
    if (obserwatorSpecyfikacji_ >= 0)
        s.RemoveDataObserver(obserwatorSpecyfikacji_);
    // -1 stands for "not observing", and the test above treats every other value from 0 up as a
    // registration to remove.
    obserwatorSpecyfikacji_ = obserwuj ? s.AddDataObserver([this] { OdswiezStanySpecyfikacji(); }) : -1;
}

// Called both by the data observer and after each line action. Updating the form's state can touch
// the line's data and so notify the observer again; the flag ends that recursion at the first
// level. Before the form is installed there is nothing to update.
void TfrmFakturyZakupyTemplate::OdswiezStanySpecyfikacji()
{
    if (!Installed() || odswiezanieSpecyfikacji_)
        return;
    const Flaga f(odswiezanieSpecyfikacji_);
    RunHandler([this] { UpdateFormState(); });
}

// Opens a new line and fills in what the register and header already determine. The defaults must
// follow NowaPozSpecyfikacji, as they are written to the line it creates.
void TfrmFakturyZakupyTemplate::NowaPozycjaSpecyfikacji()
{
    dane_->setCurrentWidget(tabSpecyfikacja_);
    TQelClientDataSet& s = FdmSprzedazZakupy->SpecyfikacjaFaktury;
    FdmSprzedazZakupy->NowaPozSpecyfikacji(0, true);
    s.QelCalculateEnable();
    const TOpisDefDokksiegowego* d = OpisDefDokksiegowego;
    // Import registers take their rate from the keys that exist in that year's dictionary, and
    // this takes precedence over the register's default rate. Without either, the rate stays as
    // the new line has it.
    if (d && Trim(d->PodRodzaj) == "IMP") {
        // The key as the VAT dictionary of the line's year holds it.
        DictionaryBinding stawki;
        stawki.Dictionary = "ProcentyVat";
        stawki.Group = std::to_string(FRokVAT > 0 ? FRokVAT : Rok());
        std::vector<std::string> klucze;
        for (const DictionaryItem& i : stawki.Load())
            klucze.push_back(i.key);
        s.FieldByName("TYPVAT").SetAsString(StawkaImportu(klucze));
    } else if (d && !d->DomyslnaStawkaVAT.empty()) {
        s.FieldByName("TYPVAT").SetAsString(d->DomyslnaStawkaVAT);
    }
    // On type F the discount held in the document's memo is copied to the new line, to two
    // decimals. A blank memo value is not written, so it does not overwrite the line's own value
    // with zero.
    if (Typ == "F" && dmDokumentyKsiegowe()) {
        TQelClientDataSet& memo = dmDokumentyKsiegowe()->DokumentyKsiegoweMemo;
        if (DataSetField* b = memo.FindField("Bonifikata"); b && !Trim(b->AsString()).empty())
            s.FieldByName("BONIFIKATA").SetValue(Variant(b->Value().AsDecimal(2)));
    }
    // A price list is filled in only when JedynyCennik returns one; otherwise the field is left
    // for the user to choose.
    if (const auto jedyny = JedynyCennik(FSlownikCennikow))
        s.FieldByName("CENNIK").SetAsInteger(*jedyny);
}

// ---- fillers

void TfrmFakturyZakupyTemplate::LiniaDoEdycji()
{
    // Calling Edit only when needed lets the fillers work alike on a new line, one already being
    // edited and one just being viewed. Every path that writes to the line goes through here
    // first, after its checks for an empty source.
    TQelClientDataSet& s = FdmSprzedazZakupy->SpecyfikacjaFaktury;
    if (!Editing(s))
        s.Edit();
}

// Collects what the free filler functions need from the line, the register and the document, so
// that they work on plain values and never touch a data set. It reads the line as it stands now,
// so call it just before filling.
LiniaDoWypelnienia TfrmFakturyZakupyTemplate::DoWypelnienia() const
{
    LiniaDoWypelnienia l;
    TQelClientDataSet& s = FdmSprzedazZakupy->SpecyfikacjaFaktury;
    l.Cennik = FieldIntIfPresent(s, "CENNIK");
    l.Opis = TrimmedTextIfPresent(s, "OPIS");
    l.ERozliczenie = FieldIntIfPresent(s, "EROZLICZENIE");
    l.Bonifikata = FieldDecimalIfPresent(s, "BONIFIKATA", 2);
    const TOpisDefDokksiegowego* d = OpisDefDokksiegowego;
    l.Sprzedaz = d && d->DotyczySprzedazy();
    l.TypF = Typ == "F";
    l.DomyslnaStawka = d ? d->DomyslnaStawkaVAT : std::string();
    if (dmDokumentyKsiegowe() && FdmCennikiSprzedazy) {
        TQelClientDataSet& memo = dmDokumentyKsiegowe()->DokumentyKsiegoweMemo;
        // The margin depends on the price kind in the document's memo; if the field is missing or
        // blank, the margin keeps its default.
        if (DataSetField* r = memo.FindField("RodzajeCen"); r && !Trim(r->AsString()).empty())
            l.Marza = FdmCennikiSprzedazy->MarzaCeny(Trim(r->AsString())).Rescaled(2);
    }
    return l;
}

// Writes the fields in the order given. A field left out of the list keeps its value, while one
// listed with a null is cleared, so the two are not interchangeable. Names the line does not have
// are skipped.
void TfrmFakturyZakupyTemplate::ZastosujPola(const PolaLinii& APola)
{
    TQelClientDataSet& s = FdmSprzedazZakupy->SpecyfikacjaFaktury;
    for (const auto& [pole, wartosc] : APola) {
        DataSetField* f = s.FindField(pole);
        if (!f)
            continue;
        if (wartosc.IsNull())
            f->Clear();
        else
            f->SetValue(wartosc);
    }
}

// Takes the price from the row the price module stands on, so the caller must have placed it
// there: the price look-up does so, and actPoprzedniaCena checks it. With no row, the line is not
// even put into edit.
void TfrmFakturyZakupyTemplate::PozycjaZCeny()
{
    TQelClientDataSet& c = FdmCennikiSprzedazy->CenySprzedazy;
    if (!c.Active() || c.IsEmpty())
        return;
    CenaDoLinii cena;
    cena.Cennik = FieldIntIfPresent(c, "CENNIK");
    cena.Klucz = FieldIntIfPresent(c, "KLUCZ");
    cena.Nazwa = TrimmedTextIfPresent(c, "NAZWA");
    cena.Sww = TrimmedTextIfPresent(c, "SWW");
    cena.Vat = TrimmedTextIfPresent(c, "VAT");
    cena.DlaUrzedu = TrimmedTextIfPresent(c, "DLAURZEDU");
    cena.Jm = TrimmedTextIfPresent(c, "JM");
    cena.FraSplitPayment = TrimmedTextIfPresent(c, "FRASPLITPAYMENT");
    cena.BiezacaCena = FieldDecimalIfPresent(c, "BiezacaCena", 5);
    FdmCennikiSprzedazy->JednostkiWykonujaceOtworz(cena.Klucz);
    TQelClientDataSet& j = FdmCennikiSprzedazy->JednostkiWykonujace;
    // The key is compared again for each row, so units belonging to another price cannot enter the
    // list even if the set holds them.
    for (j.First(); j.Active() && !j.Eof(); j.Next())
        if (FieldIntIfPresent(j, "CENASPRZEDAZY") == cena.Klucz)
            cena.Jednostki.push_back(FieldIntIfPresent(j, "ZAKLAD"));
    LiniaDoEdycji();
    // The qualifier is required: inside the class the member of the same name hides the free
    // function that computes the fields. The other fillers need it for the same reason.
    ZastosujPola(qel::PozycjaZCeny(cena, DoWypelnienia()));
}

void TfrmFakturyZakupyTemplate::PozycjaZProcedury(TQelClientDataSet& AProcedura)
{
    LiniaDoEdycji();
    ProceduraDoLinii p;
    p.Klucz = FieldIntIfPresent(AProcedura, "KLUCZ");
    p.Nazwa = TrimmedTextIfPresent(AProcedura, "NAZWA");
    // A procedure's price is read to two decimals, while a price-list item's is read to five.
    p.Cena = FieldDecimalIfPresent(AProcedura, "CENA", 2);
    ZastosujPola(qel::PozycjaZProcedury(p, DoWypelnienia()));
}

// Does not start editing itself. The caller has to run LiniaDoEdycji first, as PozycjaZProduktu
// does.
void TfrmFakturyZakupyTemplate::PozycjaZTowaru(const TowarDoLinii& ATowar, const std::string& AZdjeto,
                                               bool ATylkoProdukt)
{
    ZastosujPola(qel::PozycjaZTowaru(ATowar, AZdjeto, ATylkoProdukt, DoWypelnienia()));
}

void TfrmFakturyZakupyTemplate::PozycjaZeStanu(TQelClientDataSet& AStan)
{
    LiniaDoEdycji();
    ZastosujPola(qel::PozycjaZeStanu(TowarZWiersza(AStan), Podrodzaj, DoWypelnienia()));
}

void TfrmFakturyZakupyTemplate::PozycjaZProduktu(TQelClientDataSet& AProdukt)
{
    LiniaDoEdycji();
    PozycjaZTowaru(TowarZWiersza(AProdukt), "T", true);
}

// ---- the price item's look-ups

void TfrmFakturyZakupyTemplate::WyborPozycjiCennika()
{
    // Refreshed first because both the kind of look-up and its arguments come from the price
    // list's data.
    UstawDaneCennika();
    TQelClientDataSet& s = FdmSprzedazZakupy->SpecyfikacjaFaktury;
    const WyborPozycji wybor = qel::WyborPozycjiCennika(Typ, FDaneCennika);
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    if (wybor == WyborPozycji::Procedura) {
        o.args = {Arg(static_cast<int>(FDaneCennika.Zaklad)), Arg(FDaneCennika.NazwaZakladu), Arg(false), Arg(true),
                  Arg(true), Arg(true)};
        // The chosen row is read in this callback, while the look-up and its data set still exist;
        // the form is released after closing. An empty result leaves the line alone. The cast is
        // checked because the form is created by name and its type is not known here.
        o.onSetResult = [this](TqelForm& f) {
            if (auto* sk = qobject_cast<TqelSeekForm*>(&f); sk && sk->DataSet() && !sk->DataSet()->IsEmpty())
                PozycjaZProcedury(*sk->DataSet());
        };
        ExecuteFormByName("TskProcedury", okno, o, "Wybór procedury");
        return;
    }
    if (wybor == WyborPozycji::StanSprzedazy || wybor == WyborPozycji::StanZakupu) {
        FobjMagazynu->UstawDaneMagazynu(FDaneCennika.Zaklad, Rok(), Miesiac());
        ArgumentyStanow a;
        // Taking the first character with substr is valid for an empty type too and then gives an
        // empty string.
        a.TypMaterialu = FDaneCennika.TypMaterialu.substr(0, 1);
        a.Magazyn = FDaneCennika.Zaklad;
        // A sale offers only stocks that are not zero, whereas a purchase also lists those that
        // have run out.
        a.TylkoNiezerowe = wybor == WyborPozycji::StanSprzedazy;
        FormRef<TskStanyMagazynowe> stany;
        FormOptions os;
        os.modal = true;
        os.masterForm = this;
        os.releaseAfterClose = true;
        os.paramObject = FobjMagazynu.get();
        os.args = ArgumentyWyboruStanu(a);
        os.onSetResult = [this](TqelForm& f) {
            TQelClientDataSet* ds = static_cast<TskStanyMagazynowe&>(f).DataSet();
            if (ds && ds->Active() && !ds->IsEmpty())
                PozycjaZeStanu(*ds);
        };
        ExecuteForm(stany, os);
        return;
    }
    // Both this wrapper and the parameter object are locals handed over by pointer. They have to
    // be declared before the form runs and stay in scope until it closes, which the modal call
    // guarantees.
    CennikiSprzedazyDlaFormy modul(*FdmCennikiSprzedazy);
    TQelOpenDataObject parametr;
    parametr.SetQelObject("CennikiSprzedazy", &modul);
    o.paramObject = &parametr;
    TQelClientDataSet& h = Naglowek();
    // Dates are passed as whole day numbers. Adding 0.5 before the floor absorbs floating-point
    // noise: 44999.9999999 gives 45000, where plain truncation would give the day before.
    const double dzien = std::floor(h.FieldByName("DATA_WYST").AsFloat() + 0.5);
    // The margin travels as an integer number of hundredths, rounded and not truncated: 0.29 * 100
    // is 28.999999999999996 as a double, and lround makes it 29.
    const LiniaDoWypelnienia l = DoWypelnienia();
    o.args = {Arg(SlownikCennikow(true)),
              Arg(static_cast<int>(FieldIntIfPresent(s, "CENNIK"))),
              Arg(static_cast<int>(FieldIntIfPresent(s, "RokVatBiezacy"))),
              Arg(static_cast<int>(FieldIntIfPresent(h, "FIRMA"))),
              Arg(TrimmedTextIfPresent(h, "OpisFirmy")),
              Arg(static_cast<int>(dzien)),
              Arg(static_cast<int>(std::lround(l.Marza.ToDouble() * 100))),
              Arg(std::string()),
              Arg(std::string()),
              Arg(false),
              Arg(false)};
    FormRef<TSkWyborCeny> ceny;
    // This look-up hands back no row; the choice is where it leaves the shared price module, and
    // PozycjaZCeny reads it there after the form has closed with a result.
    if (ExecuteForm(ceny, o))
        PozycjaZCeny();
}

// Works on FDaneCennika as it stands. The price item's button refreshes it before opening the menu
// that leads here, so another caller would have to run UstawDaneCennika first.
void TfrmFakturyZakupyTemplate::NowyTowar()
{
    FobjMagazynu->UstawDaneMagazynu(FDaneCennika.Zaklad, Rok(), Miesiac());
    if (objFinanse())
        objFinanse()->SetZaklad(FDaneCennika.Zaklad);
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.args = {Arg(1)};
    o.paramObject = objFinanse();
    FormRef<TfrmProduktyMagazynu> karta;
    if (!ExecuteForm(karta, o))
        return;
    // The key is meaningful only after the card has closed with a result. Zero or less means no
    // product was taken, and the line stays unchanged.
    const std::int64_t produkt = SeekResultKey();
    if (produkt <= 0)
        return;
    TdmProduktyMagazynu& p = FobjMagazynu->dmProduktyMagazynu();
    // The product is read back from the warehouse module by its key, so the line is filled from
    // the stored card and not from the closed form.
    p.WykazProduktowOtworz(produkt);
    if (!p.WykazProduktow.IsEmpty())
        PozycjaZProduktu(p.WykazProduktow);
}

// Fills the line from a product already in the dictionary, by the same PozycjaZProduktu as a newly
// created one. It likewise relies on FDaneCennika being current.
void TfrmFakturyZakupyTemplate::ProduktZeSlownika()
{
    FobjMagazynu->UstawDaneMagazynu(FDaneCennika.Zaklad, Rok(), Miesiac());
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.args = {Arg(static_cast<int>(FDaneCennika.Zaklad))};
    o.onSetResult = [this](TqelForm& f) {
        if (auto* sk = qobject_cast<TqelSeekForm*>(&f); sk && sk->DataSet() && !sk->DataSet()->IsEmpty())
            PozycjaZProduktu(*sk->DataSet());
    };
    FormRef<TskProdukty> produkty;
    ExecuteForm(produkty, o);
}

// Shows stock and changes nothing on the line, which is why a double click can call it freely. It
// does nothing during an edit or when the line is not goods. The warehouse is the line's own
// Magazyn, not the unit of the price list.
void TfrmFakturyZakupyTemplate::StanTowaru()
{
    TQelClientDataSet& s = FdmSprzedazZakupy->SpecyfikacjaFaktury;
    if (GetFormState("EDIT") || !GetFormState("JESTTOWAR"))
        return;
    const std::int64_t magazyn = FieldIntIfPresent(s, "Magazyn");
    if (objFinanse())
        objFinanse()->SetZaklad(magazyn);
    FobjMagazynu->UstawDaneMagazynu(magazyn, Rok(), Miesiac());
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.args = {Arg(static_cast<int>(FieldIntIfPresent(s, "WMAGAZYNIE")))};
    o.paramObject = objFinanse();
    FormRef<TfrmStanyMagazynu> stany;
    ExecuteForm(stany, o);
}

// ---- the line's controls

QTabWidget* TfrmFakturyZakupyTemplate::KontrolkiSpecyfikacji()
{
    auto* linia = new QTabWidget(this);
    linia->setObjectName("pcSpecyfikacja");
    tabDaneSpecyfikacji_ = new QWidget;
    auto* siatka = new QGridLayout(tabDaneSpecyfikacji_);
    siatka->setContentsMargins(2, 0, 2, 0);
    siatka->setVerticalSpacing(0);
    TQelCustomAction* edycja = Akcja("actEdycjaSpecyfikacjiDostepna");
    int wiersz = 0, kolumna = 0;
    // A caption with its fields, three a row.
    auto dodaj = [&](const char* tekst, std::initializer_list<QWidget*> pola, QLabel** etykieta = nullptr) {
        // The ampersand in a caption is a shortcut that moves focus to the label's buddy, the
        // first field given; the other fields of the group have no shortcut of their own.
        auto* l = new QLabel(QString::fromUtf8(tekst));
        if (pola.size())
            l->setBuddy(*pola.begin());
        if (etykieta)
            *etykieta = l;
        siatka->addWidget(l, wiersz, kolumna);
        auto* uklad = new QHBoxLayout;
        uklad->setSpacing(2);
        for (QWidget* p : pola)
            uklad->addWidget(p);
        siatka->addLayout(uklad, wiersz, kolumna + 1);
        // Each caption and its fields take two grid columns, so a row is full at column 6. The
        // seventh call thus starts row 2, column 0, counting from zero.
        kolumna += 2;
        if (kolumna >= 6) {
            kolumna = 0;
            ++wiersz;
        }
    };
    // Creates an edit and enters it in powiazania_ under its data field's name, so that name must
    // match the line's column exactly. A null action makes the field permanently read-only;
    // otherwise the action governs the control.
    auto pole = [this](const char* nazwa, TQelCustomAction* akcja) {
        auto* e = new TQelDBEdit(this);
        e->setObjectName(QString("spc") + nazwa);
        powiazania_.push_back({nazwa, e, 2});
        if (akcja)
            akcja->LinkControl(e);
        else
            e->SetReadOnly(true);
        return e;
    };
    // Unlike pole, this needs an action, as it is used without a check. A null dictionary means
    // the entries depend on the register and are supplied elsewhere.
    auto combo = [this](const char* nazwa, TQelCustomAction* akcja, const char* slownik) {
        auto* c = new TQelDBComboBox(this);
        c->setObjectName(QString("spc") + nazwa);
        if (slownik)
            c->SetDictionary(slownik);
        powiazania_.push_back({nazwa, c, 2});
        akcja->LinkControl(c);
        return c;
    };
    lpOryginalu_ = pole("LPORYGINALU", Akcja("actEdycjaLpOrygDostepna"));
    dodaj("Lp", {pole("LP", edycja), lpOryginalu_}, &lLp_);
    cennikLinii_ = combo("CENNIK", Akcja("actEdycjaCennikaDostepna"), nullptr);
    cennikLinii_->setMinimumContentsLength(10);
    dodaj("&Cennik", {cennikLinii_});
    // This control is not bound to a data field. StanyKontrolekSpecyfikacji writes the item's name
    // into it, and the key behind it changes only through the fillers or the clearing button.
    pozycjaCennika_ = new TQelButtonedEdit(this);
    pozycjaCennika_->setObjectName("edPozycjaCennika");
    // On a purchase register's warehouse list the button drops down the
    // warehouse menu; otherwise it opens the list's look-up.
    pozycjaCennika_->OnLeftButtonClick = [this](TQelButtonedEdit& e) {
        // The list's data must be refreshed before MenuMagazynu is tested, or the button would act
        // for the previously viewed line. Both the menu and the look-up block until finished, so
        // the state refresh at the end sees the filled line.
        RunHandler([this] { UstawDaneCennika(); });
        if (FDaneCennika.MenuMagazynu)
            menuMagazynu_->exec(e.mapToGlobal(QPoint(0, e.height())));
        else
            RunHandler([this] { WyborPozycjiCennika(); });
        OdswiezStanySpecyfikacji();
    };
    // Only the item's key is cleared here; the line is put into edit first because a field of a
    // row being viewed cannot be written.
    pozycjaCennika_->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] {
            LiniaDoEdycji();
            FdmSprzedazZakupy->SpecyfikacjaFaktury.FieldByName("POZYCJACENNIKA").Clear();
        });
    };
    // A double click shows the stock of the line's goods.
    pozycjaCennika_->installEventFilter(
        new PodwojneKlikniecie(pozycjaCennika_, [this] { RunHandler([this] { StanTowaru(); }); }));
    dodaj("Pozycja cennika", {pozycjaCennika_});
    iloscEwid_ = pole("ILOSC_EWID", edycja);
    dodaj("&Ilość", {pole("ILOSC", edycja), iloscEwid_}, &lIlosc_);
    jmLinii_ = combo("JM", edycja, "JednostkiMiaryMaterialow");
    auto* jmEwid = combo("JM_EWID", edycja, "JednostkiMiaryMaterialow");
    jmEwid_ = jmEwid;
    dodaj("JM", {jmLinii_, jmEwid}, &lJm_);
    dodaj("o&Pis", {pole("OPIS", edycja)});
    wltCena_ = pole("WLT_CENA", edycja);
    dodaj("c&Ena", {pole("CENA", edycja), wltCena_});
    dodaj("Typ ceny", {combo("TYPCENY", Akcja("actEdycjaTypuCenyDostepna"), "TypCeny")});
    wltNetto_ = pole("WLT_NETTO", edycja);
    dodaj("ne&Tto", {pole("NETTO", edycja), wltNetto_});
    stawkaLinii_ = combo("TYPVAT", Akcja("actStawkaVatDostepna"), "ProcentyVat");
    dodaj("&Vat", {stawkaLinii_, pole("VAT", edycja)});
    dodaj("b&Rutto", {pole("BRUTTO", edycja)});
    zakladLinii_ = new TQelButtonedEdit(this);
    zakladLinii_->setObjectName("edZakladLinii");
    zakladLinii_->OnLeftButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] {
            FormRef<TskZaklady> look;
            FormOptions o;
            o.modal = true;
            o.masterForm = this;
            o.args = {Arg(std::string()), Arg(false), Arg(static_cast<int>(Podmiot()))};
            o.releaseAfterClose = true;
            // The key has to be fetched before the look-up is released. A cancelled look-up gives
            // 0, and then the line is not put into edit.
            const std::int64_t z = ExecuteForm(look, o) ? SeekResultKey() : 0;
            ReleaseForm(look);
            if (z > 0) {
                LiniaDoEdycji();
                FdmSprzedazZakupy->SpecyfikacjaFaktury.FieldByName("ZAKLAD").SetAsInteger(z);
            }
        });
    };
    zakladLinii_->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] {
            LiniaDoEdycji();
            FdmSprzedazZakupy->SpecyfikacjaFaktury.FieldByName("ZAKLAD").Clear();
        });
    };
    dodaj("Jednostka", {zakladLinii_});
    for (int i = 0; i < 3; ++i)
        klasyfikacjaLinii_[i] = combo(i == 0 ? "KLASYFIKACJA1" : i == 1 ? "KLASYFIKACJA2" : "KLASYFIKACJA3", edycja, nullptr);
    dodaj("Klas.", {klasyfikacjaLinii_[0], klasyfikacjaLinii_[1], klasyfikacjaLinii_[2]});
    auto* poprzednia = new QToolButton(this);
    poprzednia->setDefaultAction(Akcja("actPoprzedniaCena"));
    poprzednia->setToolTip("Poprzednia cena");
    dodaj("", {pole("OpisAutomatu", nullptr), pole("OpisKorekty", nullptr), poprzednia});
    // The purchase register's warehouse menu on the price item's button.
    menuMagazynu_ = new QMenu("Magazyn", this);
    menuMagazynu_->addAction("Wyszukanie towaru", this, [this] { RunHandler([this] { WyborPozycjiCennika(); }); });
    QAction* zeSlownika = menuMagazynu_->addAction("Nowy towar - dla istniejącego produktu (w słowniku)", this,
                                                   [this] { RunHandler([this] { ProduktZeSlownika(); }); });
    zeSlownika->setVisible(false);
    menuMagazynu_->addAction("Nowy towar", this, [this] { RunHandler([this] { NowyTowar(); }); });
    linia->addTab(tabDaneSpecyfikacji_, "Dane ogólne specyfikacji");

    auto* uwagi = new QWidget;
    auto* u = new QVBoxLayout(uwagi);
    u->setContentsMargins(2, 2, 2, 2);
    auto* memo = new TQelDBMemo(uwagi);
    memo->setObjectName("spcDANE");
    powiazania_.push_back({"DANE", memo, 2});
    edycja->LinkControl(memo);
    u->addWidget(memo);
    linia->addTab(uwagi, "Uwagi do specyfikacji");
    linia->setMaximumHeight(200);
    return linia;
}

QGroupBox* TfrmFakturyZakupyTemplate::GrupaSpecyfikacji()
{
    auto* g = new QGroupBox("Specyfikacja", this);
    auto* s = new QGridLayout(g);
    s->setSpacing(1);
    s->setContentsMargins(2, 2, 2, 2);
    // Counts only the buttons actually placed, so skipped rows leave no holes in the two columns:
    // the fifth button has i = 4 and goes to row 2, column 0.
    int i = 0;
    for (const AkcjaSzablonuFaktur& a : AkcjeSpecyfikacjiFaktur()) {
        if (a.Sterujaca)
            continue;
        auto* b = new QToolButton(this);
        b->setDefaultAction(Akcja(a.Nazwa));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        s->addWidget(b, i / 2, i % 2);
        ++i;
    }
    // The form's pop-up menu over the lines too.
    specyfikacja_->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt reports this position in the viewport's coordinates, so it is the
    // viewport that must map it; mapping from the grid itself would shift the menu by the frame
    // and headers.
    connect(specyfikacja_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menuFormy_->popup(specyfikacja_->viewport()->mapToGlobal(p)); });
    // The stock of the line's goods.
    connect(specyfikacja_, &QAbstractItemView::doubleClicked, this, [this] { RunHandler([this] { StanTowaru(); }); });
    return g;
}

// Brings captions, visibility and buttons in line with the current row. It reads FDaneCennika
// without refreshing it, so the warehouse fields are only as current as the last UstawDaneCennika.
void TfrmFakturyZakupyTemplate::StanyKontrolekSpecyfikacji()
{
    // The price item control stands for the whole set: until it exists, the line's controls are
    // not built and there is nothing to update.
    if (!pozycjaCennika_)
        return;
    TQelClientDataSet* s = FdmSprzedazZakupy ? &FdmSprzedazZakupy->SpecyfikacjaFaktury : nullptr;
    const bool jest = s && s->Active() && !s->IsEmpty();
    const bool korekta = GetFormState("KOREKTA");
    lLp_->setText(korekta ? "Lp/Oryginał" : "Lp");
    lpOryginalu_->setVisible(korekta);
    const bool magazynowy = FDaneCennika.TypCennika == "M";
    lIlosc_->setText(magazynowy ? "&Ilość/Il.ewid" : "&Ilość");
    lJm_->setText(magazynowy ? "&JM/JM ewid" : "JM");
    iloscEwid_->setVisible(magazynowy);
    jmEwid_->setVisible(magazynowy);
    if (auto* c = qobject_cast<TQelDBComboBox*>(jmEwid_)) {
        // The record unit's dictionary follows the material type: "L" offers the medicine units,
        // and anything else, including an empty type, the general material units.
        const char* slownik = FDaneCennika.TypMaterialu == "L" ? "JednostkiMiaryLekow" : "JednostkiMiaryMaterialow";
        c->SetDictionary(slownik);
    }
    const bool walutowy = OpisDefDokksiegowego && OpisDefDokksiegowego->Waluta;
    wltCena_->setVisible(walutowy);
    wltNetto_->setVisible(walutowy);
    const bool edycja = Akcja("actEdycjaSpecyfikacjiDostepna")->QelActionActive();
    // The price item with its description.
    pozycjaCennika_->setText(jest ? QString::fromStdString(TrimmedTextIfPresent(*s, "NazwaPozCennika")) : QString());
    // The look-up button needs an editable line with a price list chosen and prices available. The
    // clearing button below instead needs an item already set, so a line with a list but no item
    // shows only the first.
    const bool ceny = edycja && jest && FieldIntIfPresent(*s, "CENNIK") > 0 && GetFormState("CENYDOSTEPNE") &&
                      !GetFormState("JESTECENNIK");
    pozycjaCennika_->SetLeftButtonVisible(ceny);
    pozycjaCennika_->SetRightButtonVisible(edycja && jest && FieldIntIfPresent(*s, "POZYCJACENNIKA") > 0 &&
                                           GetFormState("CENYDOSTEPNE") && !GetFormState("JESTECENNIK"));
    // The line's unit.
    zakladLinii_->setText(jest ? QString::fromStdString(TrimmedTextIfPresent(*s, "OpisZakladu")) : QString());
    zakladLinii_->SetLeftButtonVisible(edycja);
    // The unit can be looked up on any editable line, but the clearing button appears only when
    // there is a unit to clear.
    zakladLinii_->SetRightButtonVisible(edycja && jest && FieldIntIfPresent(*s, "ZAKLAD") > 0);
}

} // namespace qel

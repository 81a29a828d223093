/*
 * Supplies the dictionaries for the basis of admission, carries a chosen referral into the visit's
 * records or removes it again, and words the remark lines shown with a visit. The dictionaries are
 * built as one text of sections with code=text lines. The field rules are attached to a data set
 * once and then run whenever the payer type changes. The class at the end reads single values from
 * the database through one query, whose provider is taken at the first read and given back in the
 * destructor.
 */
#include "PodstawaPrzyjecia.h"

#include "QelErrors.h"
#include "QelParamList.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "oDaneWizyty.h"

#include <initializer_list>
#include <utility>

namespace qel {

namespace {

using Wpisy = std::initializer_list<std::pair<const char*, const char*>>;

// Appends one section to t, such as "[TakNie]", "T=Tak", "N=Nie", each line ended by CR LF. The
// entries keep the order in which they are listed.
void Sekcja(std::string& t, const char* nazwa, Wpisy wpisy)
{
    t += "[";
    t += nazwa;
    t += "]\r\n";
    for (const auto& [kod, tekst] : wpisy) {
        t += kod;
        t += "=";
        t += tekst;
        t += "\r\n";
    }
}

// Codes that are their own text.
void SekcjaKodow(std::string& t, const char* nazwa, std::initializer_list<const char*> kody)
{
    t += "[";
    t += nazwa;
    t += "]\r\n";
    for (const char* kod : kody) {
        t += kod;
        t += "=";
        t += kod;
        t += "\r\n";
    }
}

bool Edytowany(const TQelClientDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// A record already being edited or inserted is left in its state, so the functions below can call
// this without knowing what the caller has begun.
void DoEdycji(TQelClientDataSet& ds)
{
    if (!Edytowany(ds))
        ds.Edit();
}

// A null or closed data set and a missing field all give empty text, so callers can compare the
// result without checks of their own.
std::string Tekst(TQelClientDataSet* ds, const char* pole)
{
    if (!ds || !ds->Active())
        return {};
    DataSetField* f = ds->FindField(pole);
    return f ? Trim(f->AsString()) : std::string();
}

// An e-referral is recognised by its two-part identifier; a record with just one of the parts does
// not count.
bool JestESkierowanie(TQelClientDataSet* ds)
{
    return !Tekst(ds, "SKR_ROOT").empty() && !Tekst(ds, "SKR_EXTENSION").empty();
}

// The separator goes in only between two non-empty parts, so the text neither starts nor ends with
// a comma.
void Dolacz(std::string& do_, const std::string& co)
{
    if (co.empty())
        return;
    if (!do_.empty())
        do_ += ", ";
    do_ += co;
}

// Copies the chosen row's non-null data fields into the record, skipping
// the names listed.
void KopiujPola(TQelClientDataSet& z, TQelClientDataSet& do_, std::initializer_list<const char*> pomin)
{
    for (int i = 0; i < z.FieldCount(); ++i) {
        DataSetField& zrodlo = z.Fields(i);
        // Skipping nulls means that a value already in the target survives when the chosen row has
        // none. Calculated fields are left out on both sides, here and at the target below.
        if (zrodlo.FieldKind() != TFieldKind::fkData || zrodlo.IsNull())
            continue;
        bool pominiete = false;
        for (const char* p : pomin)
            if (SameText(zrodlo.FieldName(), p))
                pominiete = true;
        if (pominiete)
            continue;
        // The two records need not have the same fields: a name the target lacks is passed over.
        DataSetField* cel = do_.FindField(zrodlo.FieldName());
        if (cel && cel->FieldKind() == TFieldKind::fkData)
            cel->SetValue(zrodlo.Value());
    }
}

// UsunDaneSkierowania passes an empty Variant here to blank the diagnosis.
void UstawChorobe(TQelClientDataSet& ds, const Variant& choroba)
{
    if (DataSetField* f = ds.FindField("CHOROBAZAS1"))
        f->SetValue(choroba);
}

} // namespace

std::string PodstawaPrzyjeciaDictionariesText()
{
    std::string t = "[OddzialyNFZ_Min]\r\n";
    // The branch names are those of the patient register's NFZ branches.
    const TQelParamList pacjenci(PatientDictionariesText());
    // The codes are two digits wide, as in the KasyChorych section they are looked up in: 7
    // becomes "07". A code missing there still gets its line, with an empty text.
    for (int i = 1; i <= 16; ++i) {
        const std::string kod = PadLeftTo(IntToStr(i), 2, '0');
        t += kod + "=" + pacjenci.ReadAsString("KasyChorych", kod, "") + "\r\n";
    }
    // These lines belong to OddzialyNFZ_Min as well, because no new section header has been
    // written yet. They must therefore stay ahead of the first Sekcja call.
    t += "93=Minister Sprawiedliwości\r\n"
         "94=minister właściwy do spraw wewnętrznych\r\n"
         "97=Minister Obrony Narodowej\r\n"
         "98=minister właściwy do spraw zdrowia\r\n";
    // The letter is the key; the NFZ code appears in the display text alone, and for "K" the text
    // names two.
    Sekcja(t, "PodstawaSwiadczeniaDozodoru",
           {{"S", "Skierowanie lek.ubezp.zdr. (kod NFZ: 4)"},
            {"N", "Przypadek nagły (kod NFZ: 2)"},
            {"B", "Bez skierowania (kod NFZ: 5)"},
            {"K", "Kontynuacja leczenia (kod NFZ: 5 lub 4 gdy ze skier.)"},
            {"P", "Poza kolejnością ze skierowaniem (kod NFZ: 8)"},
            {"R", "Poza kolejnością bez skierowania (kod NFZ: 9)"},
            {"G", "Ch.zakaźna ze skierowaniem(+ alkohol, nark.) (kod NFZ: 12)"},
            {"Z", "Ch.zakaźna bez skierowania(+ alkohol,nark.) (kod NFZ: 11)"},
            {"M", "leczenie przymusowe (kod NFZ: 7)"},
            {"O", "Kolejny etap leczenia okresowego (kod NFZ: 13)"},
            {"D", "na podstawie karty DILO (kod NFZ: 14)"}});
    // The numbers are keys, not positions: they have gaps, and 33 and 34 stand between 9 and 11.
    // Inserting an entry must not renumber the others.
    Sekcja(t, "TypyPersonelu",
           {{"1", "asystentka stomatologiczna"},
            {"2", "diagnosta laboratoryjny"},
            {"3", "dietetyk"},
            {"4", "farmaceuta"},
            {"5", "felczer"},
            {"6", "fizjoterapeuta(tech.fizjoter.+lic.i mgr na kier.fizoterapia)"},
            {"7", "higienistka stomatologiczna"},
            {"8", "higienistka szkolna"},
            {"9", "instruktor higieny"},
            {"33", "instruktor terapii uzależnień"},
            {"34", "specjalista psychoterapii uzależnień"},
            {"11", "lekarz"},
            {"12", "lekarz dentysta"},
            {"13", "logopeda"},
            {"14", "masażysta (technik masażysta)"},
            {"15", "opiekunka dziecięca"},
            {"16", "optometrysta"},
            {"17", "ortoptystka"},
            {"18", "pielęgniarka"},
            {"19", "położna"},
            {"20", "protetyk słuchu"},
            {"21", "psychoterapeuta"},
            {"22", "ratownik medyczny"},
            {"23", "specjalista zdrowia publicznego(lic.+mgr na kier.zdrowie publiczne)"},
            {"24", "technik analityki medycznej"},
            {"25", "technik dentystyczny"},
            {"26", "technik farmaceutyczny"},
            {"27", "technik elektroniki medycznej"},
            {"28", "technik elektroradiolog"},
            {"29", "technik optyk"},
            {"30", "technik ortopeda"},
            {"31", "terapeuta zajęciowy"},
            {"36", "terapeuta środowiskowy"},
            {"50", "psycholog"}});
    // The title codes that TytulyOswiadczenia writes between ";" and "=" are all keys of this
    // section, so a code changed here has to be changed there too.
    Sekcja(t, "DokUbezp_Tytul_ubezp",
           {{"U", "ubezpieczony"},
            {"N", "świadczeniobiorca na pdst.art.2 ust.1 pkt 2 (decyzja wójta)"},
            {"UE", "na pdst. przepisów o koordynacji"},
            {"UM", "na pdst.art.2 ust.2"},
            {"IB", "art.2 ust.1 pkt 3 lit.a ciąża lub połóg"},
            {"IA", "art.2 ust.1 pkt 3 lit.b os.do 18r. życia"},
            {"AL", "art.12 ust.2 przeciw.alkoholizmowi"},
            {"NA", "art.12 ust.3 przeciw.narkomani"},
            {"PS", "art.12 ust.4 ochrona zdrowia psychicznego"},
            {"CU", "art.12 ust.5 cudzoziemcy"},
            {"ZA", "art.12 ust.6 choroby zakaźne"},
            {"RP", "Karta Polaka"},
            {"UC", "art.67 ust.5 ukończenie szkoły"},
            {"CH", "art.67 ust.6 zasiłek chorobowy/wypadkowy"},
            {"EM", "art.67 ust.7 ubiega się o rentę/emeryturę"},
            {"EL", "ubezpieczony - potwierdzono eWUŚ"},
            {"B", "art.50 ust.11 (brak potwierdzenia uprawnień)"},
            {"UP", "utrata prawa do św. w trakcie hospitalizacji"},
            {"T", "nieżyjący dawca narządów"},
            {"RM", "ratownictwo medyczne dla świadczeń statystycznych z wagą 0"},
            {"IBU", "art.2 ust.1 pkt 4 lit.b ciąża lub połóg - uchodźca"},
            {"IAU", "art.2 ust.1 pkt 3 lit.b os.do 18r. życia - uchodźca"},
            {"BU", "art.67 ust.4 okres 30dni od wygaśnięcia obow.ubezpieczenia"},
            {"NF", "prawo do świadczeń finansowanych przez inny podmiot niż NFZ"}});
    // PrzejmijSkierowanie tests for the keys "W" and "O" of this section by their letters.
    Sekcja(t, "DokUbezp_TypDokumentu",
           {{"K", "polska karta ubezpieczenia zdrowotnego"},
            {"D", "decyzja wójta / burmistrza gminy / prezydenta miasta"},
            {"Z", "EKUZ - Europejska Karta Ubezpieczenia Zdrowotnego"},
            {"C", "certyfikat"},
            {"P", "poświadczenie"},
            {"E", "Formularz serii E"},
            {"L", "Karta Polaka"},
            {"B", "Karta pobytu cudzoziemca"},
            {"I", "Inny dokument (I, AL, NA, PS, CU, ZA, UC, CH, EM)"},
            {"R", "RMUA"},
            {"U", "Legitymacja ubezpieczeniowa"},
            {"M", "Legitymacja rencisty/emeryta"},
            {"G", "Zgłoszenie do ubezpieczenia"},
            {"S", "Zaświadczenie płatnika składek"},
            {"N", "Inny dokument poświadczajacy uprawnienia"},
            {"W", "EWUŚ"},
            {"O", "Oświadczenie"}});
    SekcjaKodow(t, "DokUbezp_Formularze_E",
                {"E106", "E109", "E110", "E111", "E112", "E119", "E120", "E121", "E123", "E128"});
    SekcjaKodow(t, "DokUbezp_ZUS", {"ZUS", "KRUS", "MSWiA", "MON", "SP"});
    Sekcja(t, "DokUbezp_osw_typ", {{"P", "oświadczenie pacjenta"}, {"O", "oświadczenie opiekuna"}});
    // The keys 1, 2 and 5 to 9 are the basis numbers that begin the lines of TytulyOswiadczenia; 3
    // and 4 are not used in those lines.
    Sekcja(t, "DokUbezp_osw_Pdst",
           {{"1", "z tytułu objęcia ubezpieczeniem zdrowotnym"},
            {"2", "decyzja wójta/burmistrza/prezydenta - art.54 ustawy z dn.27 sierpnia 2004r."},
            {"3", "obyw.polska w okresie ciąży, porodu lub połogu-art.2 ust.1 pkt 3 lit.b ustawy(przed 1.1.2015)"},
            {"4", "obyw.polski przed ukończeniem 18 roku życia-art.2 ust.1 pkt 3 lit.a ustawy(przed 1.1.2015)"},
            {"5", "art. 67 ust. 4 - 7 ustawy"},
            {"6", "obyw.polski przed ukończeniem 18 roku życia-art.2 ust.1 pkt 3 lit.a ustawy(po 1.1.2015)"},
            {"7", "uchodźca przed ukończeniem 18 roku życia-art.2 ust.1 pkt 3 lit.b ustawy"},
            {"8", "obyw.polska w okresie ciąży, porodu lub połogu-art.2 ust.1 pkt 3 lit.b ustawy(po 1.1.2015)"},
            {"9", "uchodźca w okresie ciąży, porodu lub połogu-art.2 ust.1 pkt 4 lit.b ustawy"}});
    Sekcja(t, "TakNie", {{"T", "Tak"}, {"N", "Nie"}});
    Sekcja(t, "DodatkoweKryteriaUprawnien", {{"C", "ciąża"}});
    return t;
}

// The table is built once and handed out by reference. A further rule is added as another pair of
// field name and function, and ZastosujRegulyPolPodstawy then attaches it without changes of its
// own.
const std::vector<RegulaPolaPodstawy>& RegulyPolPodstawy()
{
    static const std::vector<RegulaPolaPodstawy> reguly = {
        // Only an NFZ payer has a branch; a new NFZ payer starts with the
        // program's own branch.
        {"DOK_UBEZP_TYP_INSTYTUCJI",
         [](DataSetField& f, const TQelParamList* zmienne) {
             // The branch is looked up in the data set of the changed field, so one rule serves
             // whichever record it is attached to; a record without a branch field is left alone.
             DataSetField* oddzial = f.DataSet().FindField("DOK_UBEZP_ODDZIAL_NFZ");
             if (!oddzial)
                 return;
             // A blank payer type also clears the branch. For "N" a branch already entered is
             // kept, and without program variables an empty one stays empty.
             if (Trim(f.AsString()) != "N")
                 oddzial->Clear();
             else if (Trim(oddzial->AsString()).empty() && zmienne)
                 oddzial->SetAsString(zmienne->ReadAsString("Domyslne", "KCh", ""));
         }},
    };
    return reguly;
}

// Attaches each rule to the change event of its field and returns the names of the fields that got
// one. Fields that are missing or not plain data fields are skipped.
std::vector<std::string> ZastosujRegulyPolPodstawy(TQelClientDataSet& ds, const TQelParamList* zmienne)
{
    std::vector<std::string> zastosowane;
    for (const RegulaPolaPodstawy& r : RegulyPolPodstawy()) {
        DataSetField* f = ds.FindField(r.Pole);
        if (!f || f->FieldKind() != TFieldKind::fkData)
            continue;
        auto regula = r.Regula;
        // The handler keeps the bare pointer zmienne, so the variables list has to live as long as
        // the handler can still be called.
        f->SetOnChange([regula, zmienne](DataSetField& pole) { regula(pole, zmienne); });
        zastosowane.push_back(r.Pole);
    }
    return zastosowane;
}

// Gives the part between the first and the second slash, or up to the end when there is no second:
// "07/1234/05" and "07/1234" both give "1234". A text without a slash is taken whole, trimmed.
std::string KodSwiadczeniodawcyZKontraktu(const std::string& kontrakt)
{
    const std::size_t ukosnik = kontrakt.find('/');
    if (ukosnik == std::string::npos)
        return Trim(kontrakt);
    const std::size_t nastepny = kontrakt.find('/', ukosnik + 1);
    return kontrakt.substr(ukosnik + 1, nastepny == std::string::npos ? std::string::npos : nastepny - ukosnik - 1);
}

// The unit's own settings text decides how many days back to go. An empty text or a missing entry
// means false and so 365 days.
int DniWsteczSkierowan(const std::string& daneZakladu)
{
    const TQelParamList dane(daneZakladu);
    return dane.ReadAsBoolean("Domyslne", "UwzgledniacStareSkierowania", false) ? 7000 : 365;
}

// Copies the chosen row into the basis record and, when it is a separate one, into the insurance
// record. Both are left in edit mode and are not posted here, so saving stays with the caller.
void PrzejmijSkierowanie(TQelClientDataSet& wybrany, TQelClientDataSet& podstawa, TQelClientDataSet* ubezpieczenie,
                         TobjDaneWizyty& obiekt)
{
    // One data set may play both roles. It is then treated as the basis alone, which keeps the
    // document clearing below from being applied to it.
    if (ubezpieczenie == &podstawa)
        ubezpieczenie = nullptr;
    DataSetField* przypadek = podstawa.FindField("PRZYPADEK");
    // The value is taken before the copy. KopiujPola skips nulls but does copy a blank string, and
    // in that case the old value is put back further down.
    const Variant zapamietany = przypadek ? przypadek->Value() : Variant();
    // The payer, the branch and the entitlement period belong to today's
    // visit, not to the referral.
    const auto pomin = {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "DOK_UBEZP_POCZATEK",
                        "DOK_UBEZP_KONIEC"};
    DoEdycji(podstawa);
    // The basis must be filled first: the chosen row may lose its insurance data below, and the
    // basis is to receive the row while it is still complete.
    KopiujPola(wybrany, podstawa, pomin);
    if (ubezpieczenie) {
        DoEdycji(*ubezpieczenie);
        const std::string rodzaj = Tekst(&wybrany, "DOK_UBEZP_TYP_DOKUM");
        // Read before the copy, so it tells whether the insurance record already had a document of
        // its own and not one just brought in.
        const bool wlasnyDokument = !Tekst(ubezpieczenie, "DOK_UBEZP_TYP_DOKUM").empty();
        // In the document dictionary "W" is the eWUŚ check and "O" a statement. Such a document is
        // not passed on to the insurance record, nor does another kind replace one that is already
        // there. Since KopiujPola skips nulls, fields emptied in the chosen row leave the target's
        // values alone.
        if (rodzaj == "W" || rodzaj == "O" || wlasnyDokument) {
            // The insurance record keeps its own document: the chosen row
            // gives everything else.
            DoEdycji(wybrany);
            obiekt.WyczyscUbezpieczenie(wybrany);
        }
        KopiujPola(wybrany, *ubezpieczenie, pomin);
        // Ends the edit begun above for the clearing. If the row was not being edited, there is
        // nothing to post.
        if (Edytowany(wybrany))
            wybrany.Post();
    }
    if (przypadek && Trim(przypadek->AsString()).empty())
        przypadek->SetValue(zapamietany);
    // CHOROBA goes into a field of another name, CHOROBAZAS1, which the copy by equal names cannot
    // do. Coming after the copy, it also replaces a CHOROBAZAS1 copied from the row, even when
    // CHOROBA is null.
    if (DataSetField* choroba = wybrany.FindField("CHOROBA")) {
        const Variant wartosc = choroba->Value();
        UstawChorobe(podstawa, wartosc);
        if (ubezpieczenie)
            UstawChorobe(*ubezpieczenie, wartosc);
    }
}

// The counterpart of PrzejmijSkierowanie: clears the referral and the diagnosis in the basis and,
// if it is a different data set, in the insurance record. As there, both are left in edit mode for
// the caller to post.
void UsunDaneSkierowania(TQelClientDataSet& podstawa, TQelClientDataSet* ubezpieczenie, TobjDaneWizyty& obiekt)
{
    DoEdycji(podstawa);
    obiekt.WyczyscSkierowanie(podstawa);
    UstawChorobe(podstawa, Variant());
    if (ubezpieczenie && ubezpieczenie != &podstawa) {
        DoEdycji(*ubezpieczenie);
        obiekt.WyczyscSkierowanie(*ubezpieczenie);
        UstawChorobe(*ubezpieczenie, Variant());
    }
}

// Chooses the remark texts by the visit state. Registration and the two consulting-room states
// fill Uwagi and need a visible panel; the ward and the admission room fill UwagiSkr. Other states
// give two empty texts.
LiniaUwag WyliczLinieUwag(const StanLiniiUwag& s)
{
    LiniaUwag wynik;
    if (s.PanelWidoczny && s.StanWizyty == "REJESTRACJAPRZYCHODNI") {
        std::string tekst;
        // With no patient chosen, or with the remarks switched off, the result is empty but the
        // function still returns here, so the registration state does not reach the rules below.
        if (s.Widac && s.Pacjent > 0) {
            // The remarks come from a callback that may be unset; it is called only once a patient
            // is known.
            tekst = s.KompletUwag ? s.KompletUwag() : std::string();
            // A booking made on an e-referral; a queue entry ("T") is none.
            if (s.Podstawa && s.Podstawa->FindField("SKR_ROOT") && s.Podstawa->FindField("SKR_EXTENSION") &&
                JestESkierowanie(s.Podstawa) && Tekst(s.Podstawa, "Typ") != "T")
                Dolacz(tekst, "Rezerwacja na podstawie e-skierowania");
        }
        wynik.Uwagi = tekst;
        return wynik;
    }
    const bool gabinet = s.StanWizyty == "DOZODORLEKARSKI" || s.StanWizyty == "ZABIEGOWODIAGNOSTYCZNY";
    if (!s.PanelWidoczny || !gabinet || !s.Wizyta) {
        // Ward and admission room are handled inside this exit because they are not
        // consulting-room states. They get here whether or not the panel is visible, and need just
        // the stay record.
        if ((s.StanWizyty == "ODDZIAL" || s.StanWizyty == "IZBAPRZYJEC") && s.Pobyt)
            wynik.UwagiSkr = JestESkierowanie(s.Pobyt) ? "Wizyta na podstawie e-skierowania" : "";
        return wynik;
    }
    // An e-referral on a first visit gives "Wizyta na podstawie e-skierowania, Wizyta
    // pierwszorazowa"; either part can also stand alone.
    std::string tekst = JestESkierowanie(s.Wizyta) ? "Wizyta na podstawie e-skierowania" : "";
    // Tekst makes this check for itself, but here the field is read directly, so a closed record
    // has to be ruled out first.
    if (s.Wizyta->Active())
        if (DataSetField* f = s.Wizyta->FindField("WizytaPierwszorazowa"); f && !f->IsNull() && f->AsBoolean())
            Dolacz(tekst, "Wizyta pierwszorazowa");
    wynik.Uwagi = tekst;
    return wynik;
}

// --- database reads ---------------------------------------------------------

TdmPodstawaPrzyjecia::TdmPodstawaPrzyjecia(TdmSystem& system)
    : system_(system), query_(std::make_unique<TQelClientDataSet>())
{
}

TdmPodstawaPrzyjecia::~TdmPodstawaPrzyjecia()
{
    // Without a read no provider was taken and there is nothing to give back. Otherwise the query
    // is closed and detached first, so that it does not point to a provider already freed.
    if (provider_) {
        query_->Close();
        query_->SetProvider(nullptr);
        system_.FreeProvider(provider_);
    }
}

// Runs a SELECT and returns its single value. The statement must name its column WYNIK, since the
// result is fetched by that name.
Variant TdmPodstawaPrzyjecia::Wartosc(const std::string& sql, const std::vector<Variant>& params)
{
    // The provider is requested at the first read and reused by later ones; it belongs to this
    // object until the destructor.
    if (!provider_) {
        provider_ = system_.NewProvider();
        query_->SetProvider(provider_);
    }
    DataSetField* f = query_->QuickExecSQL(sql, "WYNIK", params);
    // The value is copied before the query is closed. No row and a NULL column both come back as a
    // null Variant, so callers cannot tell them apart.
    Variant v = f && !query_->IsEmpty() ? f->Value() : Variant();
    query_->Close();
    return v;
}

// Returns the key of the firm with this provider code, the lowest key if several share it, and 0
// if there is none. A blank code gives 0 without a query.
std::int64_t TdmPodstawaPrzyjecia::FirmaWgKodu(const std::string& kod)
{
    if (Trim(kod).empty())
        return 0;
    const Variant v = Wartosc("SELECT FIRST 1 klucz AS WYNIK FROM Firmy WHERE kod_swiadcz = ? ORDER BY klucz", {Variant(kod)});
    return v.IsNull() ? 0 : v.AsInteger();
}

int TdmPodstawaPrzyjecia::DniWstecz(std::int64_t zaklad)
{
    const Variant v = Wartosc("SELECT Dane AS WYNIK FROM Zaklady WHERE klucz = ?", {Variant(zaklad)});
    // A unit that is not found, or has no settings text, is treated as one with empty settings and
    // gets 365 days.
    return DniWsteczSkierowan(v.IsNull() ? std::string() : v.AsString());
}

} // namespace qel

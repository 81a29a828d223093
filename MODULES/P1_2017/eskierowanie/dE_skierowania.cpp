/*
 * Builds, signs and sends referral and cancellation documents, and reads, accepts, refuses or
 * closes referrals through a P1 web service. An operation first refreshes the parties with
 * PobierzDanePodstawowe, stores its arguments in members and then calls the service with an empty
 * request object. While that call runs, the client's before-send hook replaces the request with an
 * envelope built from those members, so they must be filled before the call. The after-receive
 * hook keeps the raw reply, and the operation then turns the typed answer into status, error,
 * warning and comment fields. Resetuj has to run before the service call, because it also clears
 * the stored reply.
 */
#include "dE_skierowania.h"

#include "QelDates.h"
#include "QelDateTime.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelXmlText.h"
#include "dSystem.h"
#include "dXMLSecure.h"

namespace qel {

using namespace qel::p1;
using namespace qel::p1::eskierowanie;

namespace {

constexpr const char* kSoapEnv = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kKoniecLinii = "\r\n";
constexpr const char* kLekarzRoot = "2.16.840.1.113883.3.4424.1.6.2";
constexpr const char* kPielegniarkaRoot = "2.16.840.1.113883.3.4424.1.6.3";

std::string E(const std::string& v) { return detail::EscapedText(v); }
std::string A(const std::string& v) { return detail::EscapedAttribute(v); }

// The patient of one operation, freed at its end also after an error.
struct Pacjent1Operacji {
    // A reference to the owning pointer, not the patient itself, so the guard can be declared
    // while the pointer is still empty and still release whatever is loaded into it later.
    std::unique_ptr<TP1_Pacjent>& p;
    ~Pacjent1Operacji() { p.reset(); }
};

} // namespace

// Wires the client before any operation can run: certificates first, then the service object on
// top of the client, then the hooks. Without a context callback the object starts from a default
// P1Context.
TdmE_skierowania::TdmE_skierowania(TdmSystem& system, UstawieniaWymianyP1 ustawienia)
    : system_(system), ust_(std::move(ustawienia))
{
    context_ = ust_.kontekst ? ust_.kontekst() : P1Context{};
    klient_ = std::make_unique<SoapClient>();
    // FCertWSS is handed over here and read later by KopertaSOAP, which signs each envelope with
    // its certificate and password.
    PodlaczCertyfikatyP1(context_, ust_.klucz, ust_.magazyn, ust_.http, *klient_, FCertWSS);
    FObslugaSkierowaniaWS = GetObslugaSkierowaniaWS(ust_.adres, *klient_, ust_.uslugi);
    if (ust_.log)
        klient_->SetLog(ust_.log);
    // Both hooks capture this, so the client's callbacks are tied to this object's address. The
    // hook receives the request by reference and overwrites it, which is why the operations can
    // pass an empty request.
    klient_->SetBeforeSend([this](const std::string& op, std::string& request) { PrzedWyslaniem(op, request); });
    klient_->SetAfterReceive([this](const std::string& op, const std::string& reply) { PoOdebraniu(op, reply); });
}

TdmE_skierowania::~TdmE_skierowania() = default;

// --- parties --------------------------------------------------------------------------------

void TdmE_skierowania::PobierzDanePodstawowe(bool bezPacjenta, bool dowolnyPracownik)
{
    // With no context callback the previous context is compared and kept, so a reload then depends
    // only on the practitioner mode.
    const P1Context teraz = ust_.kontekst ? ust_.kontekst() : context_;
    // Nothing goes out under a user or unit no longer current, and no
    // practitioner taken for any staff member issues a referral.
    if (FPobranoPodstawoweDane &&
        (teraz.UserKey != FKontekstStron.UserKey || teraz.OrgUnitKey != FKontekstStron.OrgUnitKey ||
         teraz.OrgUnitOwner != FKontekstStron.OrgUnitOwner || (FDowolnyPracownik && !dowolnyPracownik))) {
        FPobranoPodstawoweDane = false;
        FP1_LekarzPiel.reset();
        FP1_zaklad.reset();
        FP1_firma.reset();
    }
    // Assigned after the comparison but before the loading, because the constructors below take
    // context_.
    context_ = teraz;
    if (!FPobranoPodstawoweDane) {
        try {
            FP1_firma = std::make_unique<TP1_Firma>(context_);
            FP1_zaklad = std::make_unique<TP1_zaklad>(context_, *FP1_firma);
            FP1_LekarzPiel = std::make_unique<TP1_LekarzPiel>(context_);
            FP1_LekarzPiel->PobierzDane(0, "", dowolnyPracownik);
            FP1_firma->WywalBledy();
            FP1_zaklad->WywalBledy();
            FP1_LekarzPiel->WywalBledy();
            // One telephone is enough, either the unit's or the practitioner's; the error comes
            // only when both are blank after trimming.
            if (!dowolnyPracownik && Trim(FP1_zaklad->Telefon()).empty() && Trim(FP1_LekarzPiel->Telefon()).empty())
                throw Error(kBrakTelefonuSkierowania);
        } catch (...) {
            // A partly loaded set is never left behind. The flag is still false here, so the next
            // call starts the loading again from the company.
            FP1_LekarzPiel.reset();
            FP1_zaklad.reset();
            FP1_firma.reset();
            throw;
        }
        // Set only after every check has passed, together with the mode and context that the next
        // call compares against.
        FPobranoPodstawoweDane = true;
        FDowolnyPracownik = dowolnyPracownik;
        FKontekstStron = context_;
    }
    if (!bezPacjenta) {
        if (!dmPacjenci.Pacjenci)
            throw Error(kBrakDanychRozpoznania);
        // The patient is built from the shared patient dataset, so that dataset must be positioned
        // on the right person when the operation starts.
        FP1_Pacjent = std::make_unique<TP1_Pacjent>(context_, *dmPacjenci.Pacjenci, dmPacjenci.Memo, nullptr);
        try {
            FP1_Pacjent->WywalBledy();
        } catch (...) {
            FP1_Pacjent.reset();
            throw;
        }
    }
}

void TdmE_skierowania::ZwolnijPacjenta() { FP1_Pacjent.reset(); }

// Wraps the shared current order together with its diagnosis data, and throws when no order
// dataset is attached. Callers take it before loading the parties, so a missing order ends the
// operation early.
TP1_Zlecenie TdmE_skierowania::ZlecenieBiezace() const
{
    if (!dmZlecenia)
        throw Error(kBrakDanychRozpoznania);
    return TP1_Zlecenie(*dmZlecenia, DaneRozpoznania);
}

// --- documents ------------------------------------------------------------------------------

std::string TdmE_skierowania::Utworz(RodzajSkierowania rodzaj, const std::string& tytul)
{
    const TP1_Zlecenie zlecenie = ZlecenieBiezace();
    // Declared before the patient is loaded, so the release also happens when a later step throws.
    // Being declared before strony, it is destroyed after it, so the references in strony never
    // outlive the patient.
    Pacjent1Operacji koniec{FP1_Pacjent};
    PobierzDanePodstawowe(false, false);
    zlecenie.WywalBledy();
    const StronySkierowania strony{*FP1_firma, *FP1_zaklad, *FP1_LekarzPiel, *FP1_Pacjent};
    return ZbudujSkierowanie(Skierowanie, rodzaj, strony, zlecenie, tytul);
}

std::string TdmE_skierowania::UtworzSkierSpecjalistyka() { return Utworz(RodzajSkierowania::Specjalistyka, {}); }

std::string TdmE_skierowania::UtworzSkierDiagZab(const std::string& ARodzaj)
{
    return Utworz(RodzajSkierowania::DiagZab, TytulSkierowaniaDiagZab(ARodzaj));
}

std::string TdmE_skierowania::UtworzSkierDoSzpitala() { return Utworz(RodzajSkierowania::DoSzpitala, {}); }

// Builds the unsigned cancellation text and gives back, through the two reference parameters, the
// number of the referral it cancels. The caller passes both numbers on to AnulowanieSkierowania
// together with the text. The parameters are written only after everything before them has
// succeeded, so an exception leaves them as they were.
std::string TdmE_skierowania::UtworzAnulowanieSkierowania(std::string& ANrAnulowanegoSkierowaniaRoot,
                                                          std::string& ANrAnulowanegoSkierowaniaExt)
{
    // An order without diagnoses can still be cancelled.
    const TP1_Zlecenie zlecenie = ZlecenieBiezace();
    Pacjent1Operacji koniec{FP1_Pacjent};
    PobierzDanePodstawowe(false, false);
    const StronySkierowania strony{*FP1_firma, *FP1_zaklad, *FP1_LekarzPiel, *FP1_Pacjent};
    // Dzis takes precedence when it is set. Otherwise the cast drops the fraction of the current
    // moment, so 45000.75 becomes 45000 and the document gets a whole day without a time.
    const std::string tekst =
        ZbudujAnulowanieSkierowania(Anulowanie, strony, zlecenie, Dzis > 0 ? Dzis : static_cast<TDateTime>(static_cast<long long>(Now())));
    const NumerAnulowanegoSkierowania n = NumerSkierowaniaDoAnulowania(*FP1_firma, zlecenie);
    ANrAnulowanegoSkierowaniaRoot = n.root;
    ANrAnulowanegoSkierowaniaExt = n.extension;
    return tekst;
}

// Signs a document with the remembered certificate when there is one, otherwise through the
// configured callback. With neither, podpisano stays false and the operation ends in an exception,
// so an unsigned document is never returned.
std::string TdmE_skierowania::Podpisz(const std::string& dokument, bool anulowanie)
{
    ust_.zrzuty.Zapisz(anulowanie ? "Anulowanie.xml" : "Skierowanie.xml", dokument);
    bool podpisano = false;
    if (JestPamietanyCert()) {
        OpcjePodpisu o;
        o.AxAdES = true;
        o.AIncludeKeyValue = true;
        o.ATransformEnveloped = true;
        podpisano = PodpiszXML(dokument, o);
    } else if (ust_.podpis) {
        podpisano = ust_.podpis(anulowanie ? kPodpisAnulowaniaSkierowania : kPodpisSkierowania, dokument);
    }
    if (!podpisano)
        throw Error(anulowanie ? std::string(kBrakPodpisuAnulowania) : kBrakPodpisuSkierowania + BladPodpisu());
    // KopertaSOAP fetches its result through the same WynikPodpisu, so the signed document has to
    // be taken here, before the envelope is signed.
    return WynikPodpisu();
}

// --- results --------------------------------------------------------------------------------

void TdmE_skierowania::Resetuj(bool komentarze)
{
    FOstatniBlad.clear();
    FBlad = false;
    FBledySkierowania.clear();
    FOstrzezenie = false;
    FResponse.clear();
    FStatusSkierowania.clear();
    if (komentarze)
        FKomentarze.clear();
}

// Turns an unsuccessful service result into FBlad and one error text; a successful result changes
// nothing, so the flags must have been cleared beforehand. A refusal by the service does not
// throw, and callers test FBlad after this call.
void TdmE_skierowania::SprawdzWynik(const WynikMT& wynik)
{
    if (wynik.Sukces())
        return;
    std::string t = wynik.major;
    AppendWithSeparator(t, " : ", wynik.minor.value_or(""));
    AppendWithSeparator(t, " -> ", wynik.komunikat.value_or(""));
    FOstatniBlad = t;
    FBlad = true;
    FBledySkierowania.push_back(FOstatniBlad);
    // An empty entry separates the main error from the rule messages that OpisWeryfikacji may
    // append after it.
    FBledySkierowania.emplace_back();
}

// Appends one line for each rule that did not pass, for example "R1 : missing field (section 2)".
// With no description and no place the line is "R1 :  ()". It may raise FOstrzezenie but never
// FBlad, which depends on the operation result alone.
void TdmE_skierowania::OpisWeryfikacji(const WynikWeryfikacjiZbioruRegulSkierowaniaMT& wynik)
{
    if (wynik.wynikWeryfikacji == KodWynikuWeryfikacjiEnumMT::ostrzezenie)
        FOstrzezenie = true;
    for (const WynikWeryfikacjiRegulyMT& r : wynik.wynikWeryfikacjiReguly)
        if (r.wynikWeryfikacji != KodWynikuWeryfikacjiEnumMT::pozytywny)
            FBledySkierowania.push_back(r.kodRegulyWeryfikacji + " : " + r.opisProblemu.value_or("") + " (" +
                                        r.miejsceWystapieniaBledu.value_or("") + ")");
}

// Picks the prefix by the identifier's root: under kLekarzRoot the extension 123 becomes "lek.
// 123", and under any other unknown root it stays "123".
std::string TdmE_skierowania::OpisPracownika(const IdentyfikatorOIDMT& id)
{
    if (id.root == kLekarzRoot)
        return "lek. " + id.extension;
    if (id.root == kPielegniarkaRoot)
        return "piel./poł. " + id.extension;
    return id.extension;
}

std::string TdmE_skierowania::OpisStatusuSkierowania(StatusSkierowaniaEnumMT status)
{
    switch (status) {
    case StatusSkierowaniaEnumMT::WYSTAWIONE:
        return "WYSTAWIONE";
    case StatusSkierowaniaEnumMT::U_REALIZATORA:
        return "U_REALIZATORA";
    case StatusSkierowaniaEnumMT::ZREALIZOWANE:
        return "ZREALIZOWANE";
    case StatusSkierowaniaEnumMT::ANULOWANE:
        return "ANULOWANE";
    }
    // Reached only for a value outside the four listed ones; the status is then shown as empty
    // text.
    return {};
}

// Appends to FKomentarze without clearing it, so callers rely on an earlier Resetuj with its
// default argument. Each comment takes three entries: heading, blank, text. Three more separate
// neighbours, so two comments give 3 + 3 + 3 = 9 entries.
void TdmE_skierowania::CzytajKomentarze(const std::vector<KomentarzDoSkierowaniaMT>& komentarze)
{
    for (std::size_t i = 0; i < komentarze.size(); ++i) {
        if (i > 0) {
            FKomentarze.emplace_back();
            FKomentarze.emplace_back("...");
            FKomentarze.emplace_back();
        }
        const KomentarzDoSkierowaniaMT& k = komentarze[i];
        FKomentarze.push_back(FormatDateTime(ust_.formatCzasu, k.dataWprowadzeniaDoSystemu) + " -> " +
                              OpisPracownika(k.identyfikatorPracownikaPodmiotu));
        FKomentarze.emplace_back();
        FKomentarze.push_back(k.trescKomentarza.trescKomentarza);
    }
}

// --- issuing operations -----------------------------------------------------------------------

bool TdmE_skierowania::ZapisSkierowania(const std::string& ASkierowanie, std::string& AIdZadania, bool& AKoniec)
{
    PobierzDanePodstawowe(true, false);
    // Created after the parties are refreshed, because that step updates context_ and with it the
    // user key. It lives until the function returns, so it spans both the document signature and
    // the envelope signature made during the service call.
    StrazCertyfikatu straz(system_, ust_.klucz, context_.UserKey);
    // Signing comes before Resetuj, so a failed or abandoned signature throws while the previous
    // results are still in place.
    FSkierowanie = EncodeBase64Utf8(Podpisz(ASkierowanie, false));
    FIdZadania = Trim(AIdZadania);
    Resetuj(false);
    AKoniec = false;
    const auto odp = FObslugaSkierowaniaWS->zapisDokumentuSkierowania({});
    SprawdzWynik(odp->wynik);
    if (!FBlad) {
        // Emptied only after success, so after a refusal the caller still holds the task id it
        // passed in.
        AIdZadania.clear();
        if (odp->potwierdzenieOperacjiZapisu) {
            const PotwierdzenieOperacjiZapisuMT& p = *odp->potwierdzenieOperacjiZapisu;
            if (p.identyfikatorZadania)
                AIdZadania = p.identyfikatorZadania->idZadania;
            if (p.wynikZapisuSkierowania) {
                if (p.wynikZapisuSkierowania->kluczSkierowania)
                    FKluczSkierowania = p.wynikZapisuSkierowania->kluczSkierowania->kluczSkierowania;
                if (p.wynikZapisuSkierowania->kodSkierowania)
                    FKodSkierowania = p.wynikZapisuSkierowania->kodSkierowania->kodSkierowania;
            }
        }
        // The operation is finished when the service returned no further task id and a referral
        // key is held; only then is the status set.
        AKoniec = AIdZadania.empty() && !FKluczSkierowania.empty();
        if (AKoniec)
            FStatusSkierowania = "WYSTAWIONE";
    }
    // Done outside the success branch on purpose: when the service refuses the document, the rule
    // results are what explains the refusal.
    if (odp->potwierdzenieOperacjiZapisu && odp->potwierdzenieOperacjiZapisu->wynikZapisuSkierowania)
        OpisWeryfikacji(odp->potwierdzenieOperacjiZapisu->wynikZapisuSkierowania->wynikWeryfikacjiZbioruRegul);
    return AKoniec;
}

// Asks the service for the key and code of the referral that belongs to the current order. True
// means that both arrived without an error; a key without a code gives false, although the key
// stays in its member.
bool TdmE_skierowania::OdczytDanychSkierowania()
{
    Resetuj();
    const TP1_Zlecenie zlecenie = ZlecenieBiezace();
    Pacjent1Operacji koniec{FP1_Pacjent};
    PobierzDanePodstawowe(false, false);
    const NumerAnulowanegoSkierowania n = NumerSkierowaniaDoAnulowania(*FP1_firma, zlecenie);
    FNumerRoot = n.root;
    FNumerExt = n.extension;
    // Both are emptied before the call, so the values tested at the end can only come from this
    // answer.
    FKluczSkierowania.clear();
    FKodSkierowania.clear();
    const auto odp = FObslugaSkierowaniaWS->odczytDanychDostepowychSkierowania({});
    SprawdzWynik(odp->wynik);
    if (!FBlad && odp->daneDostepoweSkierowania) {
        FKluczSkierowania = odp->daneDostepoweSkierowania->kluczSkierowania.kluczSkierowania;
        if (odp->daneDostepoweSkierowania->kodSkierowania)
            FKodSkierowania = odp->daneDostepoweSkierowania->kodSkierowania->kodSkierowania;
    }
    return !FBlad && !FKluczSkierowania.empty() && !FKodSkierowania.empty();
}

// Reads a referral's status, comments and rule results, either by the given number or by the one
// derived from the current order. True only says that the exchange completed; a refusal by the
// service shows in FBlad and FOstatniBlad.
bool TdmE_skierowania::OdczytDokumentuSkierowania(const std::string& AId_root, const std::string& AId_extension)
{
    Resetuj();
    FId_root = Trim(AId_root);
    FId_extension = Trim(AId_extension);
    const TP1_Zlecenie zlecenie = ZlecenieBiezace();
    Pacjent1Operacji koniec{FP1_Pacjent};
    PobierzDanePodstawowe(false, true);
    // Always derived, since the envelope falls back to it when either part of the given number is
    // blank. A root without an extension is therefore not used.
    const NumerAnulowanegoSkierowania n = NumerSkierowaniaDoAnulowania(*FP1_firma, zlecenie);
    FNumerRoot = n.root;
    FNumerExt = n.extension;
    const auto odp = FObslugaSkierowaniaWS->odczytDokumentuSkierowania({});
    SprawdzWynik(odp->wynik);
    if (!FBlad && odp->skierowanieIWynikWeryfikacjiDoOdczytu) {
        FStatusSkierowania = OpisStatusuSkierowania(odp->skierowanieIWynikWeryfikacjiDoOdczytu->statusSkierowania);
        CzytajKomentarze(odp->skierowanieIWynikWeryfikacjiDoOdczytu->komentarze);
    }
    if (odp->skierowanieIWynikWeryfikacjiDoOdczytu)
        OpisWeryfikacji(odp->skierowanieIWynikWeryfikacjiDoOdczytu->wynikWeryfikacjiSkierowania);
    return true;
}

// Signs and sends the cancellation text with the number of the referral it cancels. As in
// ZapisSkierowania, the signature comes before Resetuj, and the result is reported through FBlad,
// not through the returned value.
bool TdmE_skierowania::AnulowanieSkierowania(const std::string& AAnulowane, const std::string& ANrAnulowanegoSkierowaniaRoot,
                                             const std::string& ANrAnulowanegoSkierowaniaExt)
{
    PobierzDanePodstawowe(true, false);
    StrazCertyfikatu straz(system_, ust_.klucz, context_.UserKey);
    FAnulowanie = EncodeBase64Utf8(Podpisz(AAnulowane, true));
    FNrAnulowanegoSkierowaniaRoot = Trim(ANrAnulowanegoSkierowaniaRoot);
    FNrAnulowanegoSkierowaniaExt = Trim(ANrAnulowanegoSkierowaniaExt);
    Resetuj(false);
    const auto odp = FObslugaSkierowaniaWS->zapisDokumentuAnulowaniaSkierowania({});
    SprawdzWynik(odp->wynik);
    if (!FBlad)
        FStatusSkierowania = "ANULOWANE";
    if (odp->wynikWeryfikacjiZbioruRegulDokumentuAnulowania)
        OpisWeryfikacji(*odp->wynikWeryfikacjiZbioruRegulDokumentuAnulowania);
    return true;
}

// --- receiving operations ---------------------------------------------------------------------

bool TdmE_skierowania::OdczytSkierowaniaDoRealizacji(const std::string& AKlucz, const std::string& AKod)
{
    FKluczSkierowania = Trim(AKlucz);
    FKodSkierowania = Trim(AKod);
    // The typed access code (or PIN with PESEL) lives for this call only.
    struct Wymaz {
        std::string& kod;
        ~Wymaz()
        {
            // Overwritten before clear, because clear alone only sets the length to zero and may
            // leave the characters in the buffer. This runs at every exit, including an exception,
            // but only after the hook has used the code.
            std::fill(kod.begin(), kod.end(), '\0');
            kod.clear();
        }
    } wymaz{FKodSkierowania};
    PobierzDanePodstawowe(true, true);
    Resetuj();
    const auto odp = FObslugaSkierowaniaWS->odczytDokumentuSkierowaniaDoRealizacji({});
    SprawdzWynik(odp->wynik);
    if (odp->skierowanieIWynikWeryfikacjiDoRealizacji) {
        const SkierowanieIWynikWeryfikacjiDoRealizacjiMT& s = *odp->skierowanieIWynikWeryfikacjiDoRealizacji;
        const std::string& dokument = s.dokumentSkierowania.tresc.bajty;
        if (!dokument.empty()) {
            // Parsed as an outside document: no network, DTD or entity; the
            // document is taken only when it is well-formed XML.
            P1Document nowy;
            // The trial parse goes into a separate object, so malformed text throws before
            // Skierowanie or FDokumentSkierowania is touched.
            try {
                nowy.LoadFromXML(dokument);
            } catch (const std::exception&) {
                throw Error(kNiepoprawnyDokumentSkierowania);
            }
            FDokumentSkierowania = dokument;
            Skierowanie.LoadFromXML(dokument);
            ust_.zrzuty.Zapisz("Skierowanie.xml", FDokumentSkierowania);
        }
        // The document above is taken whenever the answer carries one, while the status, key and
        // comments are taken only from a successful answer.
        if (!FBlad) {
            FStatusSkierowania = OpisStatusuSkierowania(s.statusSkierowania);
            FKluczSkierowania = s.kluczSkierowania.kluczSkierowania;
            CzytajKomentarze(s.komentarze);
        }
        OpisWeryfikacji(s.wynikWeryfikacjiSkierowania);
    }
    return true;
}

// Sends a refusal with its reason as the comment text. As in the other receiving operations below,
// any staff member will do, no patient is loaded, and a service error is found in FBlad while the
// function still returns true.
bool TdmE_skierowania::OdmowaPrzyjeciaDoRealizacji(const std::string& AKlucz, const std::string& APrzyczyna)
{
    FKluczSkierowania = Trim(AKlucz);
    FKodSkierowania.clear();
    FKomentarz = APrzyczyna;
    PobierzDanePodstawowe(true, true);
    Resetuj();
    SprawdzWynik(FObslugaSkierowaniaWS->odmowaPrzyjeciaDoRealizacjiSkierowania({})->wynik);
    return true;
}

bool TdmE_skierowania::PrzyjecieDoRealizacji(const std::string& AKlucz, const std::string& AKomentarz, bool ARefundacja,
                                             const std::string& AKodyZak)
{
    FKluczSkierowania = Trim(AKlucz);
    FKodSkierowania.clear();
    FKomentarz = AKomentarz;
    FRefundacja = ARefundacja;
    PobierzDanePodstawowe(true, true);
    // Needs the unit loaded just above, and must come before the service call, because the
    // envelope reads the workplace identifiers from FP1_zaklad at the moment of sending.
    FP1_zaklad->KodyZakladu(AKodyZak, *FP1_firma);
    Resetuj();
    SprawdzWynik(FObslugaSkierowaniaWS->przyjecieDoRealizacjiSkierowania({})->wynik);
    return true;
}

// Reports missing documentation for a referral named by its number instead of its key. This
// operation and the two after it share one envelope branch, so they fill the same three members:
// root, extension and comment.
bool TdmE_skierowania::ZgloszenieBrakow(const std::string& ANrSkRoot, const std::string& ANrSkExt,
                                        const std::string& ABraki)
{
    FNrSkierowaniaRoot = Trim(ANrSkRoot);
    FNrSkierowaniaExt = Trim(ANrSkExt);
    FKomentarz = ABraki;
    PobierzDanePodstawowe(true, true);
    Resetuj();
    SprawdzWynik(FObslugaSkierowaniaWS->przekazanieInformacjiOBrakachDokumentacjiSkierowania({})->wynik);
    return true;
}

bool TdmE_skierowania::RezygnacjaZRealizacji(const std::string& ANrSkRoot, const std::string& ANrSkExt,
                                             const std::string& APrzyczyna)
{
    FNrSkierowaniaRoot = Trim(ANrSkRoot);
    FNrSkierowaniaExt = Trim(ANrSkExt);
    FKomentarz = APrzyczyna;
    PobierzDanePodstawowe(true, true);
    Resetuj();
    SprawdzWynik(FObslugaSkierowaniaWS->rezygnacjaZRealizacjiSkierowania({})->wynik);
    return true;
}

bool TdmE_skierowania::ZakonczenieRealizacji(const std::string& ANrSkRoot, const std::string& ANrSkExt,
                                             const std::string& AOpis)
{
    FNrSkierowaniaRoot = Trim(ANrSkRoot);
    FNrSkierowaniaExt = Trim(ANrSkExt);
    FKomentarz = AOpis;
    PobierzDanePodstawowe(true, true);
    Resetuj();
    SprawdzWynik(FObslugaSkierowaniaWS->zakonczenieRealizacjiSkierowania({})->wynik);
    return true;
}

// --- the envelope and the hooks -----------------------------------------------------------------

std::string TdmE_skierowania::KopertaNiepodpisana(const std::string& op) const
{
    if (!FP1_firma || !FP1_zaklad || !FP1_LekarzPiel)
        throw Error(kBrakDanychRozpoznania);
    const PrzestrzenieP1& ns = FObslugaSkierowaniaWS->Przestrzenie();
    std::string out;
    auto l = [&out](const std::string& s) { out += s + kKoniecLinii; };
    auto w = [&l](const std::string& name, const std::string& nsUri, const std::string& v) {
        l("<" + name + " xmlns=\"" + A(nsUri) + "\">" + E(v) + "</" + name + ">");
    };
    l(std::string("<soapenv:Envelope xmlns:soapenv=\"") + kSoapEnv + "\" xmlns:v20=\"" + A(ns.ws) +
      "\" xmlns:v201=\"" + A(ns.kontekst) + "\" xmlns:v202=\"" + A(ns.mt) + "\">");
    l("<soapenv:Header>");
    l("<v201:kontekstWywolania>");
    // The order must match kAtrybutyKontekstuSkierowania, since name and value are paired by index
    // alone. Moving one entry would send a correct value under the wrong attribute name.
    const std::string wartosci[7] = {FP1_firma->Id_podmiotu_root(),         FP1_firma->Id_podmiotu_ext(),
                                     FP1_LekarzPiel->Id_uzytkownika_root(),  FP1_LekarzPiel->Id_uzytkownika_ext(),
                                     FP1_zaklad->Id_miejscepracy_root_skr(), FP1_zaklad->Id_miejscepracy_ext_skr(),
                                     FP1_LekarzPiel->Id_rolabiznesowa()};
    for (std::size_t i = 0; i < 7; ++i) {
        l(std::string("<v201:atrybut nazwa=\"") + kAtrybutyKontekstuSkierowania[i] + "\">");
        l("<v201:wartosc>" + E(wartosci[i]) + "</v201:wartosc>");
        l("</v201:atrybut>");
    }
    l("</v201:kontekstWywolania>");
    l("</soapenv:Header>");
    l("<soapenv:Body>");
    const std::string& mt = ns.mt;
    const std::string& wsp = ns.wspolne;
    // Writes the number as two nested elements of the same name, the outer one without a namespace
    // and the inner one in the mt namespace. With domyslna true both state their namespace through
    // xmlns; with false the inner one uses the v202 prefix and the outer one needs no default
    // namespace around it.
    auto numer = [&](const std::string& ext, const std::string& root, bool domyslna) {
        l(domyslna ? "<numerSkierowania xmlns=\"\">" : "<numerSkierowania>");
        l(domyslna ? "<numerSkierowania xmlns=\"" + A(mt) + "\">" : "<v202:numerSkierowania>");
        w("extension", wsp, ext);
        w("root", wsp, root);
        l(domyslna ? "</numerSkierowania>" : "</v202:numerSkierowania>");
        l("</numerSkierowania>");
    };
    // Same nesting for a single value: an outer element with no namespace around an inner one in
    // mt. The empty xmlns is needed inside elements opened by otworz, whose default namespace
    // would otherwise be inherited.
    auto opakowany = [&](const std::string& name, const std::string& v) {
        l("<" + name + " xmlns=\"\">");
        w(name, mt, v);
        l("</" + name + ">");
    };
    auto otworz = [&](const std::string& element) { l("<" + element + " xmlns=\"" + A(ns.ws) + "\">"); };
    if (op == "zapisDokumentuSkierowania") {
        l("<v20:ZapisDokumentuSkierowaniaRequest>");
        l("<dokumentSkierowania>");
        l("<v202:tresc>" + E(FSkierowanie) + "</v202:tresc>");
        l("</dokumentSkierowania>");
        if (!FIdZadania.empty())
            l("<identyfikatorZadania idZadania=\"" + A(FIdZadania) + "\"/>");
        l("</v20:ZapisDokumentuSkierowaniaRequest>");
    } else if (op == "odczytDanychDostepowychSkierowania") {
        l("<v20:OdczytDanychDostepowychSkierowaniaRequest>");
        numer(FNumerExt, FNumerRoot, false);
        l("</v20:OdczytDanychDostepowychSkierowaniaRequest>");
    } else if (op == "odczytDokumentuSkierowania") {
        l("<v20:OdczytDokumentuSkierowaniaRequest>");
        if (!FId_root.empty() && !FId_extension.empty())
            numer(FId_extension, FId_root, false);
        else
            numer(FNumerExt, FNumerRoot, false);
        l("</v20:OdczytDokumentuSkierowaniaRequest>");
    } else if (op == "zapisDokumentuAnulowaniaSkierowania") {
        l("<v20:ZapisDokumentuAnulowaniaSkierowaniaRequest>");
        l("<dokumentAnulowaniaSkierowania>");
        l("<v202:tresc>" + E(FAnulowanie) + "</v202:tresc>");
        l("</dokumentAnulowaniaSkierowania>");
        numer(FNrAnulowanegoSkierowaniaExt, FNrAnulowanegoSkierowaniaRoot, true);
        l("</v20:ZapisDokumentuAnulowaniaSkierowaniaRequest>");
    } else if (op == "odczytDokumentuSkierowaniaDoRealizacji") {
        l("<v20:OdczytDokumentuSkierowaniaDoRealizacjiRequest>");
        // Only one of the two is sent. With both blank the request element stays empty.
        if (!FKodSkierowania.empty())
            opakowany("kodSkierowania", FKodSkierowania);
        else if (!FKluczSkierowania.empty())
            opakowany("kluczSkierowania", FKluczSkierowania);
        l("</v20:OdczytDokumentuSkierowaniaDoRealizacjiRequest>");
    } else if (op == "odmowaPrzyjeciaDoRealizacjiSkierowania" || op == "przyjecieDoRealizacjiSkierowania") {
        std::string element = op;
        // The request element is the operation name with a capital first letter and a suffix, so
        // odmowaPrzyjeciaDoRealizacjiSkierowania gives
        // OdmowaPrzyjeciaDoRealizacjiSkierowaniaRequest.
        element[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(element[0])));
        element += "Request";
        otworz(element);
        opakowany("kluczSkierowania", FKluczSkierowania);
        opakowany("trescKomentarza", FKomentarz);
        if (op == "przyjecieDoRealizacjiSkierowania")
            l(std::string("<czyRealizacjaRefundowana xmlns=\"\">") + (FRefundacja ? "true" : "false") +
              "</czyRealizacjaRefundowana>");
        l("</" + element + ">");
    } else if (op == "przekazanieInformacjiOBrakachDokumentacjiSkierowania" || op == "rezygnacjaZRealizacjiSkierowania" ||
               op == "zakonczenieRealizacjiSkierowania") {
        std::string element = op;
        element[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(element[0])));
        element += "Request";
        otworz(element);
        // The suffix is added here, so callers must pass the root without it: 1.2.3 is sent as
        // 1.2.3.4.1.
        numer(FNrSkierowaniaExt, FNrSkierowaniaRoot + ".4.1", true);
        opakowany("trescKomentarza", FKomentarz);
        l("</" + element + ">");
    } else {
        throw Error("Nieznana operacja usługi P1: " + op);
    }
    l("</soapenv:Body>");
    l("</soapenv:Envelope>");
    return out;
}

// Signs the finished envelope. The last argument matches the local name of the header element
// written by KopertaNiepodpisana, so the two must be changed together.
std::string TdmE_skierowania::KopertaSOAP(const std::string& operacja) const
{
    const std::string koperta = KopertaNiepodpisana(operacja);
    if (!PodpiszWSS(koperta, FCertWSS.cert, FCertWSS.haslo, "kontekstWywolania"))
        throw Error(kBladPodpisuWssSkierowania + BladPodpisu());
    return WynikPodpisu();
}

// Runs inside each service call and discards the text the client prepared in favour of the signed
// envelope. An exception from building or signing starts here, in the middle of the operation that
// made the call.
void TdmE_skierowania::PrzedWyslaniem(const std::string& operacja, std::string& request)
{
    request = KopertaSOAP(operacja);
    if (operacja == "odczytDokumentuSkierowaniaDoRealizacji" && !FKodSkierowania.empty() && ust_.zrzuty.Wlaczone()) {
        // The typed access code or PIN never reaches a dump.
        std::string zrzut = request;
        // The brackets limit the match to a whole element value, so the same digits inside a
        // longer text stay. Only the copy is changed, as the request itself must carry the real
        // code. Searching on from p + 1 keeps the loop moving even if the code were itself four
        // asterisks.
        const std::string kod = ">" + XmlEscape(FKodSkierowania) + "<";
        for (std::size_t p = zrzut.find(kod); p != std::string::npos; p = zrzut.find(kod, p + 1))
            zrzut.replace(p, kod.size(), ">****<");
        ust_.zrzuty.Zapisz("Request.xml", zrzut);
    } else {
        ust_.zrzuty.Zapisz("Request.xml", request);
    }
    // Decoded from the member that went into the envelope, so this dump shows the signed document
    // as sent, under the name Podpisz used for the unsigned text.
    if (operacja == "zapisDokumentuSkierowania")
        ust_.zrzuty.Zapisz("Skierowanie.xml", DecodeBase64(FSkierowanie));
}

// Keeps the reply as received, before the operation interprets it, so the text is available also
// when the service reported an error.
void TdmE_skierowania::PoOdebraniu(const std::string&, const std::string& reply)
{
    FResponse = reply;
    ust_.zrzuty.Zapisz("Response.xml", reply);
}

} // namespace qel

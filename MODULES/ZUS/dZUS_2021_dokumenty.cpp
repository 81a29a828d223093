// The KEDU documents of the e-ZLA module: the certificate (original and
// copy) and its annulment.
#include "dZUS_2021.h"
#include "QelFieldValues.h"

#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelIdentyfikatory.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelXmlText.h"
#include "ZUS_AZLA.h"
#include "ZUS_ZLA_2021.h"

namespace qel::zus {

namespace {

constexpr const char* kBrakOpiekuna = "W zwolnieniu nie podano opiekuna/ubezpieczyciela";
constexpr const char* kBrakIdentyfikacji =
    "Brak danych identyfikacyjnych pacjenta/opiekuna : Pesel/paszport lub daty urodzenia przy paszporcie";
constexpr const char* kBrakAdresu = "Brak kodu pocztowego / miejscowości";
constexpr const char* kNsDs = "http://www.w3.org/2000/09/xmldsig#";
constexpr const char* kNsXsi = "http://www.w3.org/2001/XMLSchema-instance";

// A postal code as the documents carry it: its first hyphen dropped.
std::string KodPocztowy(const std::string& kod) { return Trim(ReplaceFirst(kod, "-", "")); }

struct Adres {
    std::string Kod, Miejscowosc, Ulica, Dom, Lokal;
    // Street, house and flat may be missing; code and town may not. "12-345" arrives here as
    // "12345", five characters, and passes, while "12-34" arrives as "1234" and fails.
    bool Pelny() const { return CharCount(Kod) == 5 && !Miejscowosc.empty(); }
};

// The prefix picks one of the address sets of the same row: "Msz" with "Ulica" reads MszUlica.
// Town and street are trimmed before the cut, so leading spaces do not use up their 26 and 30
// characters.
Adres AdresZ(TQelClientDataSet& ds, const char* przedrostek)
{
    const std::string p = przedrostek;
    auto k = [&](const char* nazwa) { return FieldText(ds, (p + nazwa).c_str()); };
    return {KodPocztowy(k("KodPocztowy")), LeftChars(Trim(k("Miejscowosc")), 26), LeftChars(Trim(k("Ulica")), 30),
            LeftChars(k("Dom"), 7), LeftChars(k("Lokal"), 7)};
}

int KodPokrewienstwa(const std::string& krewny)
{
    const std::string t = Trim(krewny);
    // 0 stands for a certificate without a relative, and empty or non-numeric text falls into it
    // too. The limit of nine digits keeps stoi in range: 999999999 fits a 32-bit int, a longer
    // number could throw.
    if (t.empty() || !IsDigitsOnly(t) || t.size() > 9)
        return 0;
    return std::stoi(t);
}

// A member element with its value; an empty value leaves the element
// without text, so the line breaks between tags never become its value.
void Pole(TXMLNode& rodzic, const char* nazwa, const std::string& wartosc)
{
    TXMLNode* e = rodzic.ChildElement(nazwa);
    if (!wartosc.empty())
        e->SetText(wartosc);
}

// A plain child element with its text as given (none when empty).
void Dodaj(TXMLNode& rodzic, const char* nazwa, const std::string& tekst)
{
    TXMLNode* e = rodzic.AddChild(nazwa);
    if (!tekst.empty())
        e->SetText(tekst);
}

} // namespace

DokumentyZUS ReadDokumentyZUS(const TQelParamList& programVariables)
{
    DokumentyZUS d;
    // A missing or blank key leaves the value DokumentyZUS was constructed with, so the settings
    // need to hold only what differs from it.
    auto czytaj = [&](const char* klucz, std::string& wartosc) {
        const std::string t = Trim(programVariables.ReadAsString("ZUS", klucz, ""));
        if (!t.empty())
            wartosc = t;
    };
    czytaj("Producent", d.Producent);
    czytaj("AdresNsKedu", d.AdresNsKedu);
    czytaj("AdresNsFormularza", d.AdresNsFormularza);
    czytaj("AdresNsAnulowania", d.AdresNsAnulowania);
    return d;
}

std::string TdmZUS_2021::UtworzZLA(bool AOryg, const std::string& AIdent, TDateTime AOdDnia, TDateTime ADoDnia,
                                   int ASzpital, TDateTime ASzpitalOd, TDateTime ASzpitalDo, const std::string& ASeria,
                                   const std::string& ANumer, bool PlatnikZeZwolnienia, const std::string& AOrygSeria,
                                   const std::string& AOrygNumer)
{
    if (!zwolnienie_ || !pacjent_ || !platnicy_ || !wysylka_ || !zrodla_.Provider)
        throw Error("Moduł e-ZLA nie ma danych zwolnienia do zbudowania dokumentu");
    TQelClientDataSet& zw = *zwolnienie_;
    TQelClientDataSet& pacjent = *pacjent_;

    // Checks and look-ups first: a refused build leaves the previous document.
    const int krewny = KodPokrewienstwa(FieldText(zw, "Krewny"));
    // A null DlaKogo counts as 0. With a relative's code set, the look-up below then runs for key
    // 0 and, finding no row, ends in kBrakIdentyfikacji.
    const std::int64_t dlaKogo = zw.FieldByName("DlaKogo").IsNull() ? 0 : zw.FieldByName("DlaKogo").AsInteger();
    // A relative's code says that somebody else cares for the patient, so the insured person has
    // to differ from the patient. The same key in both places means that no carer was given.
    if (krewny > 0 && pacjent.FieldByName("Klucz").AsInteger() == dlaKogo)
        throw Error(kBrakOpiekuna);

    TQelClientDataSet ubezpieczonyQ;
    ubezpieczonyQ.Name = "ZLAUbezpieczony";
    ubezpieczonyQ.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    ubezpieczonyQ.SetProvider(zrodla_.Provider);
    if (krewny > 0)
        ubezpieczonyQ.QuickExecSQL("SELECT * FROM Pacjenci WHERE klucz = ?", {}, {Variant(dlaKogo)});
    // From here ub is the insured person: the carer when there is a relative's code, else the
    // patient. ubezpieczonyQ is opened in the first case only.
    TQelClientDataSet& ub = krewny > 0 ? ubezpieczonyQ : pacjent;
    if (krewny > 0 && ub.IsEmpty())
        throw Error(kBrakIdentyfikacji);

    const std::string pesel = Trim(FieldText(ub, "Pesel"));
    // Without a PESEL three things are needed together: document type "2", its number and the date
    // of birth. Section II relies on this when it writes p5 and p6.
    if (pesel.empty() &&
        (Trim(FieldText(ub, "TypDowodu")) != "2" || Trim(FieldText(ub, "Dowod")).empty() || FieldDate(ub, "DataUrodzenia") == 0))
        throw Error(kBrakIdentyfikacji);

    // The two addresses are not mixed: when the Msz set lacks a full code or a town, its street
    // and house are dropped with it and the whole Adr set is taken.
    Adres adres = AdresZ(ub, "Msz");
    if (!adres.Pelny())
        adres = AdresZ(ub, "Adr");
    if (!adres.Pelny())
        throw Error(kBrakAdresu);

    const std::int64_t firma = FirmaPraktyki();
    TQelClientDataSet firmaQ;
    firmaQ.Name = "ZLAFirma";
    firmaQ.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    firmaQ.SetProvider(zrodla_.Provider);
    firmaQ.QuickExecSQL("SELECT * FROM Firmy WHERE klucz = ?", {}, {Variant(firma)});
    // A company that is not found does not stop the build; f then gives empty texts and the
    // elements of section VI stay without a value.
    const bool jestFirma = !firmaQ.IsEmpty();
    auto f = [&](const char* pole) { return jestFirma ? FieldText(firmaQ, pole) : std::string(); };

    // The document.
    auto* kedu = ZUS_ZLA_2021::NowyDokument(zla_);
    kedu->DeclareNamespace("", dokumenty_.NsKedu());
    kedu->DeclareNamespace("wnio", dokumenty_.NsFormularza());
    kedu->DeclareNamespace("ds", kNsDs);
    kedu->DeclareNamespace("xsi", kNsXsi);
    kedu->SetAttribute("wersja_schematu", "1.1");
    TXMLNode* program = kedu->AddChild("naglowek.KEDU")->AddChild("program");
    Dodaj(*program, "producent", dokumenty_.Producent);
    Dodaj(*program, "symbol", "eZLA");
    Dodaj(*program, "wersja", "1.16");

    auto& z = *kedu->GetZUSZLA();
    z.SetAttribute("id_dokumentu", AIdent);

    auto& i = *z.GetI();
    auto* numer = i.GetP1();
    // Series and number count as a pair: a series with a blank number still makes both elements
    // nil, so half a number is not written.
    if (Trim(ASeria).empty() || Trim(ANumer).empty()) {
        numer->AddChild("p1")->SetAttribute("xsi:nil", "true");
        numer->AddChild("p2")->SetAttribute("xsi:nil", "true");
    } else {
        Pole(*numer, "p1", Trim(ASeria));
        Pole(*numer, "p2", Trim(ANumer));
    }
    Pole(i, "p2", AOryg ? "ORYGINAŁ" : "KOPIA");

    auto& ii = *z.GetII();
    if (!pesel.empty())
        Dodaj(ii, "p1", FieldText(ub, "Pesel"));
    Pole(ii, "p2", FieldText(ub, "Imie"));
    Pole(ii, "p3", FieldText(ub, "Nazwisko"));
    Pole(ii, "p4", FieldText(zw, "Ubezpieczony"));
    if (pesel.empty()) {
        Pole(ii, "p5", FieldText(ub, "Dowod"));
        Pole(ii, "p6", FormatDataZUS(FieldDate(ub, "DataUrodzenia")));
    }

    auto& iii = *z.GetIII();
    Pole(iii, "p1", adres.Kod);
    Pole(iii, "p2", adres.Miejscowosc);
    Pole(iii, "p3", adres.Ulica);
    Pole(iii, "p4", adres.Dom);
    Pole(iii, "p5", adres.Lokal);
    const std::string panstwo = FieldText(ub, "AdrPanstwo");
    if (pesel.empty() && !panstwo.empty()) {
        Pole(iii, "p6", panstwo);
        Pole(iii, "p7",
             zrodla_.Parametry ? zrodla_.Parametry->ReadAsString("NazwyPanstwISO", panstwo, "") : std::string());
        const std::string skrytka = FieldText(ub, "AdrSkrytka");
        // A blank box is written as a word, so that p8 has text whenever the foreign address is
        // given.
        Pole(iii, "p8", skrytka.empty() ? "Brak" : skrytka);
    }

    auto& iv = *z.GetIV();
    Pole(*iv.GetP1(), "p1", FormatDataZUS(AOdDnia));
    Pole(*iv.GetP1(), "p2", FormatDataZUS(ADoDnia));
    // A date of 0 means that no stay was given. The period is written only while ASzpital is 0; a
    // value above 0 is reported by the p6 flag of section VIII instead.
    if (ASzpitalOd > 0 && ASzpital == 0) {
        Pole(*iv.GetP2(), "p1", FormatDataZUS(ASzpitalOd));
        Pole(*iv.GetP2(), "p2", FormatDataZUS(ASzpitalDo));
    }
    Pole(iv, "p3", FieldText(zw, "Wskazania"));
    // Unlike the elements written with a bare Pole, an empty code leaves no element at all; the
    // same goes for the next three.
    if (const std::string k = FieldText(zw, "Kod1"); !k.empty())
        Pole(iv, "p4", k);
    if (const std::string k = FieldText(zw, "Kod2"); !k.empty())
        Pole(iv, "p5", k);
    if (const std::string k = FieldText(zw, "Kod3"); !k.empty())
        Pole(iv, "p6", k);
    if (const std::string k = FieldText(zw, "Kod4"); !k.empty())
        Pole(iv, "p7", k);
    // The disease goes into the original only. A text of fewer than two characters after trimming
    // is left out as well.
    if (AOryg && CharCount(Trim(FieldText(zw, "Choroba"))) >= 2)
        Pole(iv, "p8", FieldText(zw, "Choroba"));
    if (krewny > 0) {
        Pole(*iv.GetP9(), "p1", std::to_string(krewny));
        // The date of birth here is that of the patient who is cared for, not of the insured
        // person in ub.
        Pole(*iv.GetP9(), "p2", FormatDataZUS(FieldDate(pacjent, "DataUrodzenia")));
    }

    auto& v = *z.GetV();
    if (PlatnikZeZwolnienia) {
        // The kind follows the identifier typed on the certificate.
        const std::string typ = Trim(FieldText(zw, "PLT_NIP_TYP"));
        // The certificate and the document number the kinds differently: the PESEL stored as type
        // "1" by ZwolnieniaUBEZPIECZONYChange becomes "2" here, type "2" becomes "3", and "0" or a
        // blank becomes "1".
        Pole(v, "p1", typ == "1" ? "2" : typ == "2" ? "3" : "1");
        Pole(v, "p2", UsunKreskiISpacje(FieldText(zw, "PLT_NIP")));
    } else {
        TQelClientDataSet& p = *platnicy_;
        // The first identifier present wins, in the order NIP, PESEL, passport. PolaPlatnika
        // chooses in the same order, so the screen and the document agree on the kind.
        if (const std::string nip = FieldText(p, "NIP"); !nip.empty()) {
            Pole(v, "p1", "1");
            Pole(v, "p2", nip);
        } else if (const std::string pes = FieldText(p, "PESEL"); !pes.empty()) {
            Pole(v, "p1", "2");
            Pole(v, "p2", pes);
        } else {
            Pole(v, "p1", "3");
            Pole(v, "p2", FieldText(p, "PASZPORT"));
        }
    }

    auto& vi = *z.GetVI();
    Pole(vi, "p1", LeftChars(Trim(f("Nazwa")), 31));
    // The company's code is left out when it does not have five characters, whereas the insured
    // person's address refuses the build in that case.
    if (const std::string kod = KodPocztowy(f("AdrKodPocztowy")); CharCount(kod) == 5)
        Pole(vi, "p2", kod);
    Pole(vi, "p3", LeftChars(Trim(f("AdrMiejscowosc")), 26));
    Pole(vi, "p4", LeftChars(Trim(f("AdrUlica")), 30));
    Pole(vi, "p5", LeftChars(f("AdrDom"), 7));
    Pole(vi, "p6", LeftChars(f("AdrLokal"), 7));

    auto& vii = *z.GetVII();
    Pole(vii, "p1", FieldText(zw, "LekSymbol"));
    Pole(vii, "p2", UpperCase(LeftChars(FieldText(zw, "LekImie"), 22)));
    Pole(vii, "p3", UpperCase(LeftChars(FieldText(zw, "LekNazwisko"), 31)));

    auto& viii = *z.GetVIII();
    // A document built before any sending exists (the copy of an erroneous
    // certificate kept on the certificate) is dated now.
    const TDateTime wystawiono =
        wysylka_->Active() && !wysylka_->IsEmpty() ? FieldDate(*wysylka_, "Wystawiono") : Teraz();
    Pole(viii, "p1", FormatDataZUS(FieldDate(zw, "Data")));
    // Mode "A" carries the date stored with the sending; other modes carry the moment of building.
    Pole(viii, "p2", FormatDataZUS(Trim(FieldText(zw, "Tryb")) == "A" ? wystawiono : Teraz()));
    const std::string uzasadnienie = FieldText(zw, "Uzasadnienie");
    // The comparison is strict and on whole days. For a start on the 1st, issuing on the 4th gives
    // 4 < 4 and no justification; issuing on the 5th gives 4 < 5 and the text is written, if it is
    // not blank.
    if (DateOf(AOdDnia) + 3 < DateOf(wystawiono) && !Trim(JoinTextLines(uzasadnienie, " ")).empty())
        Pole(viii, "p3", LeftChars(uzasadnienie, 3000));
    if (!Trim(AOrygSeria).empty() && !Trim(AOrygNumer).empty()) {
        Pole(*viii.GetP4(), "p1", AOrygSeria);
        Pole(*viii.GetP4(), "p2", AOrygNumer);
    }
    viii.SetP6(ASzpital > 0);
    // Without a payer row (the payer taken from the certificate before any
    // exists) the payer is notified.
    const bool jestPlatnik = platnicy_->Active() && !platnicy_->IsEmpty();
    // With a payer row, only "T" in Powiadamianie clears the flag; an empty value sets it.
    viii.SetP7(jestPlatnik && Trim(FieldText(*platnicy_, "Powiadamianie")) != "T");
    Dodaj(viii, "p8", UsunKreskiISpacje(f("Nip")));

    std::string xml = ZUS_ZLA_2021::TekstDokumentu(zla_);
    // The encoding is added only when the declaration does not name it yet, since a second
    // encoding attribute would make the XML malformed.
    if (xml.find("version=\"1.0\" encoding=\"UTF-8\"") == std::string::npos)
        xml = ReplaceFirst(xml, "version=\"1.0\"", "version=\"1.0\" encoding=\"UTF-8\"");
    return XmlBreakLines(xml);
}

// The unit's company comes first; the program's setting is asked when the unit gives 0 or there is
// no function to ask. 0 is returned when neither knows one.
std::int64_t TdmZUS_2021::FirmaPraktyki() const
{
    std::int64_t firma = zrodla_.FirmaJednostki ? zrodla_.FirmaJednostki() : 0;
    if (firma == 0 && zrodla_.ZmienneProgramu)
        firma = zrodla_.ZmienneProgramu->ReadAsInteger("Firma", "Klucz", 0);
    return firma;
}

std::string TdmZUS_2021::MiejscowoscPraktyki()
{
    TQelClientDataSet firmaQ;
    firmaQ.Name = "ZLAMiejscowosc";
    firmaQ.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    firmaQ.SetProvider(zrodla_.Provider);
    firmaQ.QuickExecSQL("SELECT AdrMiejscowosc FROM Firmy WHERE klucz = ?", {}, {Variant(FirmaPraktyki())});
    return firmaQ.IsEmpty() ? std::string() : Trim(FieldText(firmaQ, "AdrMiejscowosc"));
}

// Needs the certificate alone, not the patient or the payer. Its fields are read before azla_ is
// cleared, so an error while reading them leaves the previous annulment in place.
std::string TdmZUS_2021::UtworzAZLA(const std::string& AIdent, const std::string& ASeria, const std::string& ANumer)
{
    if (!zwolnienie_)
        throw Error("Moduł e-ZLA nie ma danych zwolnienia do zbudowania dokumentu");
    TQelClientDataSet& zw = *zwolnienie_;
    const std::string symbol = FieldText(zw, "LekSymbol");
    const std::string imie = UpperCase(LeftChars(FieldText(zw, "LekImie"), 22));
    const std::string nazwisko = UpperCase(LeftChars(FieldText(zw, "LekNazwisko"), 31));
    const std::string kod = FieldText(zw, "KODANULOWANIA");
    const std::string przyczyna = FieldText(zw, "PRZYCZYNAANULOWANIA");

    azla_.SetConvention(XmlBindingConvention::NfzDeclarationMessages());
    azla_.Clear();
    auto* kedu = azla_.GetDocBinding<ZUS_AZLA::TXMLDokumentTyp>("KEDU");
    const std::string ns = dokumenty_.NsAnulowania();
    kedu->DeclareNamespace("", ns);
    kedu->DeclareNamespace("xsi", kNsXsi);
    // schemaLocation is a pair, the namespace and the schema file, parted by a space; it has to
    // use the same namespace as the default declaration above.
    kedu->SetAttribute("xsi:schemaLocation", ns + " ked_zla_1.xsd");
    kedu->SetAttribute("wersja_schematu", "1");
    TXMLNode* program = kedu->AddChild("naglowek.KEDU")->AddChild("program");
    Dodaj(*program, "producent", dokumenty_.Producent);
    Dodaj(*program, "symbol", "eZLA");
    Dodaj(*program, "wersja", "1.0");

    auto& z = *kedu->GetZUSAZLA();
    z.SetAttribute("id_dokumentu", AIdent);
    auto& i = *z.GetI();
    i.SetP1(symbol);
    i.SetP2(imie);
    i.SetP3(nazwisko);
    auto& ii = *z.GetII();
    ii.GetP1()->SetP1(ASeria);
    ii.GetP1()->SetP2(ANumer);
    ii.GetP2()->SetP1(kod);
    ii.GetP2()->SetP2(przyczyna);
    // The date is that of building the annulment, not one stored on the certificate.
    ii.SetP3(FormatDataZUS(Teraz()));
    return azla_.SaveToXML();
}

} // namespace qel::zus

#pragma once
// The register of the messages exchanged with the payer (NFZ): the list of a
// period, the filtered list with the message texts, one message to edit,
// and the header every payer message carries on its root "komunikat".
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelXmlBinding.h"
#include "nfz_service_messages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
// The root classes of the payer messages the factories start.
namespace swx_7_5_0 { class TXMLKomunikatSwiad7; }
namespace swx_8_7_0 { class TXMLKomunikatSwiad_8_7_0; }
namespace pzx { class TXMLKomunikatPoradyZb; }
namespace lox_6_1_7 { class TXMLKomunikatKolejki_6_1_7; }
namespace lox_7_2_0 { class TXMLKomunikatKolejki_7_2_0; }
namespace lox_7_3_0 { class TXMLKomunikatKolejki_7_3; }
namespace kwx_1_08 { class TXMLKomunikatKolejkiDILO; }
namespace dkx_5_1_6 { class TXMLKomunikatDeklaracji; }
namespace rumx_2_1 { class TXMLKomunikatRozliczenia; }
namespace rumx_2_4 { class TXMLKomunikatRozliczen_2_4; }
namespace rumx_2_5 { class TXMLKomunikatRozliczen_2_5; }
namespace rumx_2_8 { class TXMLKomunikatRozliczen_2_8; }
namespace dkz_5_1_5 { class TXMLKomunikatPotwDeklaracji; }
namespace rdz_5_1_5 { class TXMLKomunikatRozliczDekl; }
namespace wdx_5_1_5 { class TXMLKomunikatWeryfikacjiDekl; }
namespace lxz_6_1_7 { class TXMLKomunikatPotwKolejki_6_1_7; }
namespace lxz_7_1_7 { class TXMLPotwKolejek_7_1_7; }
namespace swz_6_4_0 { class TXMLKomunikatPotwSwiadcz; }
namespace swz_8_7_0 { class TXMLKomunikatPotwSwiadcz_8_7_0; }
namespace fzx_1_06 { class TXMLKomunikatFaktury; }
namespace fzz_1_06 { class TXMLKomPotwFaktur; }
class TQelOpenDataObject;
class TQelParamList;
class TQelSqlProvider;
class TQelXMLNode;
struct OdczytyMiesiacaNFZ;

// Where the module reads the program's settings. Left empty, the running
// program's parameters and variables (none: every setting reads empty).
struct KomunikacjaNFZContext {
    // Program parameters: sections TypKomunikatuNFZ, Miesiace,
    // KomunikatyNFZ (the sending application) and KasyChorych.
    const TQelParamList* Params = nullptr;
    // Program variables: KCh of Domyslne; Klucz, InstalacjaRUM and
    // InstalacjaRUMDlugi of Firma.
    const TQelParamList* Variables = nullptr;

    // The lists read: the context's, else the running program's, else an empty list.
    const TQelParamList& ParamsOrProgram() const;
    const TQelParamList& VariablesOrProgram() const;
};

// Settings of the sending application written in the payer message header:
// section KomunikatyNFZ of the program parameters.
inline constexpr const char* kSekcjaKomunikatowNFZ = "KomunikatyNFZ";
inline constexpr const char* kAutorAplikacji = "AutorAplikacji";
inline constexpr const char* kWersjaAplikacji = "WersjaAplikacji";
inline constexpr const char* kTelefonKontaktowy = "TelefonKontaktowy";

// The version claim of a settlement position failed: the service was
// reported or changed by another workstation meanwhile.
inline constexpr const char* kSwiadczenieZmienione =
    "Świadczenie zostało zmienione przez inne stanowisko podczas tworzenia komunikatu";

class TdmKomunikacjaNFZ {
public:
    explicit TdmKomunikacjaNFZ(TdmSystem& system, KomunikacjaNFZContext context = {});
    ~TdmKomunikacjaNFZ();
    TdmKomunikacjaNFZ(const TdmKomunikacjaNFZ&) = delete;
    TdmKomunikacjaNFZ& operator=(const TdmKomunikacjaNFZ&) = delete;

    TQelClientDataSet KomunikacjaNFZ;        // the list of a period, without texts
    TQelClientDataSet KomunikatNFZ;          // one message, the only one edited
    TQelClientDataSet WykazKomunikatowNFZ;   // a list with the texts
    TQelClientDataSet QueryChemia;           // work query of the chemotherapy settlement
    TXMLDocument XMLDoc;
    TXMLDocument XMLDocZestaw;
    // The payer's namespaces declared by DajNameSpace.
    nfz::MessageNamespaces Namespaces;

    // The state KomunikatNFZ had when the last save or cancel began.
    TDataSetState FKomunikatNFZState = TDataSetState::dsInactive;

    // ---- the register
    void KomunikacjaNFZOtworz(const TQelOpenDataObject& AOpenDataObject);
    void WykazKomunikatowNFZOtworz(const TQelOpenDataObject& AOpenDataObject);
    // The messages of an invoice; nothing for AFaktura 0 or less.
    void WykazKomunikatowNFZOtworz(std::int64_t AFaktura);
    void KomunikatNFZOtworz(std::int64_t AKlucz);
    void KomunikatNFZOtworz(const std::string& ARodzaj, std::int64_t ANumer);
    // The confirmation of kind ARodzaj of a message: by the confirmed
    // number, else by the file name found anywhere in NAZWAPLIKU.
    void KomunikatNFZOtworz(const std::string& ARodzaj, const std::string& ASciezka,
                            const std::string& APotwierdzenie);
    void KomunikatNFZNowy();
    void KomunikatNFZZapisz();
    void KomunikatNFZAnuluj();
    void KomunikatNFZUsun();
    void KomunikatNFZWyczysc();
    // OpisTypu, OpisMiesiaca and OpisKierunku of a record.
    void WyliczOpisyKomunikatu(TQelFields& fields);

    // ---- the message header
    // Active, empty, version 1.0 and encoding UTF-8.
    void AktywacjaXML(TXMLDocument& XMLDokument);
    // The default namespace, then the prefix "nfz".
    void DajNameSpace(TXMLNode& ANode);
    void XMLDaneOgolneKomunikatu(TXMLNode& ANode, TQelClientDataSet& AQuery, const std::string& vTyp,
                                 const std::string& vNumer, const std::string& vWersja,
                                 const std::string& vWersjaNFZ, bool DajWersje, bool RachunekRef,
                                 std::string id_odb, std::string id_nad, std::string id_inst_nad,
                                 bool ADajObszar, const std::string& AObszar, bool AFaktura);
    // The provider element "swiadczeniodawca": in the tree the first child of
    // that name (overwritten by a second call); in a document one more element
    // per call. vMail is accepted and not written.
    void XMLDaneJednostki(TQelXMLNode& ANode, TQelClientDataSet& AQuery, std::string id_swd, std::string id_inst,
                          const std::string& vMail);
    void XMLDaneJednostki(TXMLNode& ANode, TQelClientDataSet& AQuery, std::string id_swd, std::string id_inst,
                          const std::string& vMail);
    static std::int64_t ZnormalizowaneIdSwiad(std::int64_t pobyt, std::int64_t wizyta);

    // ---- new documents (dKomunikacjaNFZFabryki.cpp)
    // One factory per payer message: the document (the module's XMLDoc or
    // the caller's) made active and empty, "komunikat" bound without a
    // namespace to the message's root class through its binding unit, the
    // default and "nfz" namespaces declared on it (not for the DiLO queue
    // message and the purchase-invoices message), and the root returned with
    // no other attribute. The module keeps no reference to either.
    swx_7_5_0::TXMLKomunikatSwiad7* NewXMLSwiad(TXMLDocument& XMLDokument);
    swx_8_7_0::TXMLKomunikatSwiad_8_7_0* NewXMLSwiad_8_7_0(TXMLDocument& XMLDokument);
    pzx::TXMLKomunikatPoradyZb* NewXMLZbiorcze(TXMLDocument& XMLDokument);
    lox_6_1_7::TXMLKomunikatKolejki_6_1_7* NewXMLKolejki6(TXMLDocument& XMLDokument);
    lox_7_2_0::TXMLKomunikatKolejki_7_2_0* NewXMLKolejki7(TXMLDocument& XMLDokument);
    lox_7_3_0::TXMLKomunikatKolejki_7_3* NewXMLKolejki7_3(TXMLDocument& XMLDokument);
    kwx_1_08::TXMLKomunikatKolejkiDILO* NewXMLKolejkiDILO(TXMLDocument& XMLDokument);
    dkx_5_1_6::TXMLKomunikatDeklaracji* NewXMLDeklaracji(TXMLDocument& XMLDokument);
    rumx_2_1::TXMLKomunikatRozliczenia* NewXMLRozliczenie(TXMLDocument& XMLDokument);
    rumx_2_4::TXMLKomunikatRozliczen_2_4* NewXMLRozliczenie_2_4(TXMLDocument& XMLDokument);
    rumx_2_5::TXMLKomunikatRozliczen_2_5* NewXMLRozliczenie_2_5(TXMLDocument& XMLDokument);
    rumx_2_8::TXMLKomunikatRozliczen_2_8* NewXMLRozliczenie_2_8(TXMLDocument& XMLDokument);
    dkz_5_1_5::TXMLKomunikatPotwDeklaracji* NewXMLPotwDeklaracji(TXMLDocument& XMLDokument);
    rdz_5_1_5::TXMLKomunikatRozliczDekl* NewXMLRozlDeklaracji(TXMLDocument& XMLDokument);
    wdx_5_1_5::TXMLKomunikatWeryfikacjiDekl* NewXMLWeryfDeklaracji(TXMLDocument& XMLDokument);
    lxz_6_1_7::TXMLKomunikatPotwKolejki_6_1_7* NewXMLPotwKolejek(TXMLDocument& XMLDokument);
    lxz_7_1_7::TXMLPotwKolejek_7_1_7* NewXMLPotwKolejek_7_1_7(TXMLDocument& XMLDokument);
    swz_6_4_0::TXMLKomunikatPotwSwiadcz* NewXMLPotwSwiad(TXMLDocument& XMLDokument);
    swz_8_7_0::TXMLKomunikatPotwSwiadcz_8_7_0* NewXMLPotwSwiad_8_7_0(TXMLDocument& XMLDokument);
    fzx_1_06::TXMLKomunikatFaktury* NewXMLFaktury(TXMLDocument& XMLDokument);
    fzz_1_06::TXMLKomPotwFaktur* NewXMLPotwFaktury(TXMLDocument& XMLDokument);

    // ---- parts of a service report (dKomunikacjaNFZCzesci.cpp)
    // The builders fill the tree under ANode from the registers under the
    // payer's coding; the statements they run take the one key parameter
    // and leave their last result in AQuery (and BQuery). A column missing
    // from a dataset raises the dataset's field error; what was written
    // before it stays in the tree.

    // The referral "zlecenie" under ANode: an electronic referral (from
    // version 8, root and extension both given) or the referring provider,
    // its unit's code parts VII and VIII and the referring person.
    void XMLDaneSkierowania(TQelXMLNode& ANode, TQelClientDataSet& AQuery, TDateTime skr_data,
                            std::int64_t skr_firma, std::int64_t skr_zaklad, std::int64_t skr_osoba,
                            const std::string& skr_jedn, const std::string& skr_jedn_VIII,
                            const std::string& skr_lek_nr, const std::string& skr_lek_typ,
                            const std::string& skr_root, const std::string& skr_extension, int AWersja);
    // The patient's identification, statistical and personal data and
    // addresses under the patient element ANode; BQuery reads the guardian.
    // vJestPoswiadczenie and vjestMops change nothing.
    void XMLDajPacjenta(TQelXMLNode& ANode, TQelClientDataSet& AQuery, TQelClientDataSet& BQuery,
                        std::int64_t vPacjent, bool vJestKoordynacja, bool vJestPoswiadczenie, bool vjestMops,
                        bool vUbezp_poza_U, TDateTime prz_data, const std::string& NumerKsiegi, int vWersja);
    // "pacjent-stat", "dane-osob" and one address element from the current row.
    void XMLDaneStatPacjenta(TQelXMLNode& ANode, TQelClientDataSet& AQuery);
    void XMLDaneOsobowePacjenta(TQelXMLNode& ANode, TQelClientDataSet& AQuery);
    void XMLDaneAdresowePacjenta(TQelXMLNode& ANode, TQelClientDataSet& AQuery, const std::string& NazwaWezla,
                                 const std::string& RodzajAdresu, bool DajPanstwo, bool DajKodTeryt,
                                 const std::string& vPoleTeryt);

    // The entitlement element ANode (financing body and document) from the
    // current row of the entitlement-document columns; nothing for "P".
    void XMLUprawnienie(TQelXMLNode& ANode, TQelClientDataSet& AQuery, std::int64_t IdUpraw);
    // A financing period of the service set; APacjent is the person whose
    // data fill a statement's details, the two dates the period's when the
    // row has none. vWersja is compared with 1 (exactly) and 9.
    void XMLUprawnienie2013(TQelXMLNode& ANode, TQelClientDataSet& AQuery, std::int64_t IdUpraw,
                            std::int64_t APacjent, TDateTime vDataPrzyjecia, TDateTime vDataWypisu, int vWersja);
    void XMLDodatkoweUprawnienia(TQelXMLNode& ANode, TQelClientDataSet& AQuery);
    // One "nfz:dod-kryterium" per criterion of the ";"-separated list.
    void XMLDodatkoweKryteria(TQelXMLNode& ANode, TQelClientDataSet& AQuery);

    // The checks append one message per gap to AError with ", " between;
    // they never raise and never clear it.
    void TestujSkierowanie(TQelXMLNode& ANode, std::string& AError);
    void TestujAdres(TQelXMLNode& ANode, std::string& AError, bool APolski);
    void TestujUprawnienie(TQelXMLNode& ANode, std::string& AError);
    // The branch code must be a key with a value in section KasyChorych of
    // the program parameters.
    void TestujUprawnienie2013(TQelXMLNode& ANode, std::string& AError);

    // ---- settlement positions, procedures and personnel (dKomunikacjaNFZPozycje.cpp)

    // One settlement position of a service from the service record at the
    // current row of AQuery: identity and version, then the correction
    // marker of a cancelled position or "nfz:dane-poz-rozl" with the
    // contract, price, month, points, special settlements, tariff modifier
    // and the clinical detail. A new version is written back through BQuery
    // inside the caller's transaction; it is claimed on the version read, so
    // a service changed or being reported at another workstation fails with
    // kSwiadczenieZmienione.
    void XMLPozycjaRozliczeniowa(TQelXMLNode& ANode, TQelClientDataSet& AQuery, TQelClientDataSet& BQuery, int vRok,
                                 int vMiesiac, int vRokOdd, int vMiesiacOdd, std::int64_t UprawGlowne,
                                 bool DajWersjeGrupera, int AWersja, TDateTime ADataDoKolejki,
                                 bool AZawszeZmianaWersji, bool AKonsultacja);
    // One procedure with its ICD-9 code, the deciding-procedure mark of the
    // stay (from version 8) and its performer.
    void XMLUstawProcedureICD9(TQelXMLNode& ANode, TQelClientDataSet& AQuery, const std::string& kodMKPM,
                               TDateTime vPoczatek, TDateTime vKoniec, int AWersja);
    // "typ-pers", "typ" and "wartosc" of the person vOsoba (licence number,
    // else PESEL); the look-up runs on AQuery.
    void XMLPersonel(TQelXMLNode& ANode, TQelClientDataSet& AQuery, std::int64_t vOsoba);

    // A month's report reads ahead: for every service record of AQuery (its
    // position kept), in a few statements over the whole set, the year's
    // contract products (number, price, package and last planned month), the
    // year's active points, the special settlements, the units' kinds, the
    // address codes of the patients of psychiatric units, the bar codes of
    // the chemotherapy drugs, the services of each stay and visit and the
    // performing persons ("osoba", when the records carry it). Until
    // OdczytyMiesiacaZakoncz the position and procedure builders take these
    // from memory, for the year vRok only, and give what they give reading
    // them one by one; anything not read ahead is still read one by one.
    void OdczytyMiesiaca(TQelClientDataSet& AQuery, int vRok);
    void OdczytyMiesiacaZakoncz();

    void TestujPozycjeRozliczeniowa(TQelXMLNode& ANode, TDateTime vPocz, TDateTime vKon, std::string& AError);
    void TestujPersonelRealizujacy(TQelXMLNode& ANode, std::string& AError);
    void TestujKsiegeGlowna(TQelXMLNode& ANode, std::string& AError);

    // The application text of the header: author, "; wersja ", the version
    // written "#0.00" with the workstation's decimal separator.
    std::string TekstAplikacji() const;

private:
    const TQelParamList& Params() const;
    const TQelParamList& Variables() const;
    // The owner firm's row into the query; its KOD_SWIADCZ (empty without a row).
    std::string OwnerFirmCode(TQelClientDataSet& query);
    std::int64_t NowyKlucz();
    TDateTime CzasSerwera();
    void PrepareDataSet(TQelClientDataSet& ds, const char* name, TQelSqlProvider*& provider);
    void PodmiotFinansujacy(TQelXMLNode& ANode, TQelClientDataSet& AQuery, const std::string& typInstytucji,
                            const std::string& prefix);
    // The statement of entitlement of a financing period (kind "O").
    void XMLOswiadczenie(TQelXMLNode& osw, TQelClientDataSet& AQuery, std::int64_t APacjent, int vWersja);

    TdmSystem& system_;
    KomunikacjaNFZContext context_;
    TQelSqlProvider* prvWykazKomunikatowNFZ_ = nullptr;
    TQelSqlProvider* prvKomunikacjaNFZ_ = nullptr;
    TQelSqlProvider* prvKomunikatNFZ_ = nullptr;
    TQelSqlProvider* prvQueryChemia_ = nullptr;
    TQelSqlProvider* prvQuery_ = nullptr;
    TQelClientDataSet query_;   // keys and the server's clock
    std::unique_ptr<OdczytyMiesiacaNFZ> odczyty_;   // OdczytyMiesiaca
};

// ---- routines without the database, shared by the lists ---------------------

// A condition as SQL text (without "WHERE"; empty: none) with its values in order.
struct WarunekKomunikatow {
    std::string Sql;
    std::vector<Variant> Params;
    void Add(const std::string& condition, std::vector<Variant> values = {});
    // " WHERE ..." or nothing.
    std::string Where() const;
};

// The single letters between single quotes of a kinds list ("'M', 'A'");
// nothing else of the text is taken.
std::vector<std::string> LiteryRodzajuDanych(const std::string& rodzajDanych);
// The contract key: the part of UmowaNFZ before the first ";" as a number, 0 otherwise.
std::int64_t KluczUmowyNFZ(const std::string& umowaNFZ);
// A text matched literally by LIKE ... ESCAPE '\' anywhere in the column.
std::string WzorzecZawiera(const std::string& text);

} // namespace qel

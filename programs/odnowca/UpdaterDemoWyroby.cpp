/*
 * Puts sample medical-device orders into the caller's transaction. The dictionaries are imported
 * first, then the state descriptions are merged into the parameter text of SYSTEMU_DANE, and last
 * one patient's two orders and the second order's exchange log are inserted. Attachments and
 * messages are built as strings in memory and packed before they are bound. The orders hang on a
 * visit found by patient number and exact time, so that visit has to be in the database
 * beforehand; without it only the dictionaries and descriptions are written.
 */
#include "UpdaterDemoWyroby.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelEncoding.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelZip.h"
#include "SlownikiWyrMed.h"
#include "dSystem.h"
#include "UpdaterDemoWspolne.h"

namespace qel {

namespace fs = std::filesystem;
using namespace demo;

namespace {

// A one-page PDF showing one line of text (plain ASCII).
std::string DemoPdf(const std::string& line) {
    // The text goes between the PDF string's parentheses without escaping, so it must hold no
    // backslash and no unpaired parenthesis. It starts 72 points (one inch) from the left, near
    // the top of the 842-point page.
    const std::string content = "BT /F1 16 Tf 72 760 Td (" + line + ") Tj ET";
    // An object's number is its position plus one, and references such as "2 0 R" rely on it, so a
    // new object belongs at the end. /Length counts the bytes of the content alone, without the
    // line break before "endstream".
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at the object's first
        // byte. The first is 9, the length of the header line with its line break.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The table also counts the free entry 0, so five objects give "0 6"; /Size in the trailer
    // needs the same number.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t o : offsets) {
        char entry[32];
        // The format requires entries of exactly 20 bytes, hence the space before the line break.
        // Offset 9 becomes "0000000009 00000 n " plus the line break, and the buffer has room for
        // that and the terminator.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", o);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// The demo patient's device orders on her December visit: spectacles not yet
// sent (version 1), and a stoma supply sent and accepted, its status,
// verification and PDF fetched, each exchange in the log: the sent request
// carries the zipped order as the exchange sends it.
void AddDemoPatientDeviceOrders(Transaction& tr) {
    // If the patient is missing, the null key matches no row in the next query, so the stay comes
    // out null as well and the check below stops before anything is inserted.
    const Variant patient = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'");
    const Variant stay = QueryValue(tr, "SELECT FIRST 1 POBYT FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND "
                                        "PRZ_DATA = TIMESTAMP '2026-12-01 10:30:00'",
                                    {patient});
    const Variant office = QueryValue(tr, "SELECT FIRST 1 ZAKLAD FROM RUCHPRZYCHODNI WHERE POBYT = ?", {stay});
    if (patient.IsNull() || stay.IsNull())
        return;
    // Only the key, patient, stay and office are bound; version, visit number and the lens values
    // are literals in the statement. The column list and the value list have to be changed
    // together.
    const int glasses = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    ExecuteSql(tr,
               "INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA_WYST, STATUS, RODZAJ, "
               "KOBIETA_W_CIAZY, O_ODL_ZRENIC, OL1_RODZAJ, OL1_SFERA, OL1_CYLINDER, OL1_OS, OL1_PRYZMA, OP1_RODZAJ, "
               "OP1_SFERA, OP1_CYLINDER, OP1_OS, OP1_PRYZMA, W_ICD10, W_KRYTERIUM, UTWORZYL, UTWORZONO) VALUES (?, 1, "
               "?, ?, ?, 1, TIMESTAMP '2026-12-01 00:00:00', '-', 'O', 'N', 64, 'D', -1.25, -0.5, 90, 0, 'D', -1.5, "
               "-0.75, 85, 0, 'H52.4', '1=Wada wzroku wymagająca korekcji szkłami okularowymi', 1, CURRENT_TIMESTAMP)",
               {Variant(glasses), patient, stay, office});

    const int device = NewKey(tr, "GET_UNIQUE_KEY_GEN");
    // Both identifiers are used again in the verification document, the order's row and the logged
    // response, so that the three agree.
    const std::string number = "ZL/2026/000123", id = "DEMO-EZWM-0001";
    const std::string verification =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dok-wynik-weryfikacji "
        "xmlns=\"https://ezwm.nfz.gov.pl/xml/e-zpo/dok-wynik-weryfikacji\"><zlecenie nr-zlecenia-nfz=\"" + number +
        "\"><weryfikacja><wynik-pozytywny/></weryfikacja></zlecenie></dok-wynik-weryfikacji>\n";
    // The order's key is part of the packed files' names: key 57 gives "Zlecenie_57.pdf" and
    // "Weryfikacja_57.xml". Status "!" is the one described as PDF fetched in the list
    // AddDemoDeviceOrders writes.
    ExecuteSql(tr,
               "INSERT INTO WYROBY_MEDYCZNE (KLUCZ, WERSJA, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA_WYST, STATUS, "
               "STATUSDOK, WYSLANY, PRZYJETY, POBRANYDOK, NR_ZLEC_NFZ, ID_DOK_NFZ, RODZAJ, KOBIETA_W_CIAZY, W_KOD_MZ, "
               "W_KOD_PRZEDM, W_NAZWA_PRZEDM, W_STOMIA_RODZAJ, W_STOMIA_LICZBA, W_RODZAJ, W_ORDYNACJA, W_LB_NA_MIES, "
               "W_OKRES_DLUG, W_OKRES_ROK, W_OKRES_MIES, W_ICD10, W_KRYTERIUM, PDFZIP, PDFZIPWER, UTWORZYL, UTWORZONO) "
               "VALUES (?, 1, ?, ?, ?, 1, TIMESTAMP '2026-12-01 00:00:00', '!', 'P', 'T', 'T', 'T', ?, ?, 'W', 'N', "
               "'P.104', 'P.104.01', 'Worek stomijny jednoczęściowy zamknięty', 'K', 1, 'M', 'P', 30, 3, 2026, 12, "
               "'C18', '3=Stomia jelitowa (kolostomia lub ileostomia)', ?, ?, 1, CURRENT_TIMESTAMP)",
               {Variant(device), patient, stay, office, Variant(number), Variant(id),
                Variant(PackBytes("Zlecenie_" + std::to_string(device) + ".pdf",
                                  DemoPdf("Zlecenie na wyrob medyczny " + number))),
                Variant(PackBytes("Weryfikacja_" + std::to_string(device) + ".xml", verification))});
    const std::string order =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<dokument-zpo "
        "xmlns=\"https://ezwm.nfz.gov.pl/xml/e-zpo/dok-zlecenia/v2.1\"><zlecenie><wyrob kod-przedm=\"P.104.01\"/>"
        "</zlecenie></dokument-zpo>\n";
    // One base name serves the archive and the file inside it: key 57 gives
    // "Zlecenie_57_ver_1_rodzaj_1" with ".zip" outside and ".xml" inside. The packed bytes are
    // Base64-encoded because raw binary cannot stand in XML text.
    const std::string zip = "Zlecenie_" + std::to_string(device) + "_ver_1_rodzaj_1";
    const std::string request =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
        "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:com=\"http://xml.kamsoft.pl/ws/common\" "
        "xmlns:brok=\"http://xml.kamsoft.pl/ws/broker\"><soapenv:Body><brok:executeService><brok:payload>"
        "<brok:streamload name=\"" + zip + ".zip\"><brok:stream>" +
        EncodeBase64(PackBytes(zip + ".xml", order)) +
        "</brok:stream></brok:streamload></brok:payload></brok:executeService></soapenv:Body></soapenv:Envelope>\n";
    // This one answer is stored in all four log rows, whatever the operation.
    const std::string response =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
        "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><ns3:executeServiceReturn "
        "xmlns:ns3=\"http://xml.kamsoft.pl/ws/broker\"><ns3:payload><ns3:textload><wynik nr-zlecenia-nfz=\"" +
        number + "\" id-tech-dokumentu-nfz=\"" + id +
        "\"/></ns3:textload></ns3:payload></ns3:executeServiceReturn></soapenv:Body></soapenv:Envelope>\n";
    // A request with an empty payload, logged for the three operations that send no order.
    const std::string inquiry =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope "
        "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:brok=\"http://xml.kamsoft.pl/ws/broker\">"
        "<soapenv:Body><brok:executeService><brok:payload><brok:textload/></brok:payload></brok:executeService>"
        "</soapenv:Body></soapenv:Envelope>\n";
    // The rows run in time order under LP 1 to 4, and the last status, "!", equals the order's
    // own. A change to the order's status should be repeated here.
    const struct { int lp; const char* when; const char* operation; const char* status; bool withRequest; } log[] = {
        {1, "2026-12-01 10:45:00", "putDocument", "+", true},
        {2, "2026-12-02 08:00:00", "getDocumentStat", "P", false},
        {3, "2026-12-02 08:01:00", "getDocumentWer", "P", false},
        {4, "2026-12-02 08:02:00", "getDocument", "!", false},
    };
    for (const auto& l : log)
        ExecuteSql(tr,
                   "INSERT INTO WYROBY_MEDYCZNE_KOM (KLUCZ, WERSJA, LP, DATA_GEN, REQUEST, RESPONSE, POPRAWNOSC_KOM, "
                   "POPRAWNOSC_DOK, OPERACJA, ANULOWANIE, STATUS, UTWORZYL, UTWORZONO) VALUES (?, 1, ?, "
                   "CAST(? AS TIMESTAMP), ?, ?, 'T', 'T', ?, 'N', ?, 1, CURRENT_TIMESTAMP)",
                   {Variant(device), Variant(l.lp), Variant(std::string(l.when)),
                    Variant(l.withRequest ? request : inquiry), Variant(response),
                    Variant(std::string(l.operation)), Variant(std::string(l.status))});
}

} // namespace

void AddDemoDeviceOrders(Connection& connection, Transaction& tr, const fs::path& data) {
    // The module gets the caller's transaction through the callback, so the import belongs to the
    // same unit of work as the inserts below.
    TdmSystem system(connection, [&tr] { return &tr; });
    SlownikiWyrMed::ImportujSlowniki(system, (data / "slowniki_wyrmed.xml").string());
    // The whole text is read, changed and written back, which keeps its other sections. Another
    // write to this column between the read and the UPDATE would be lost.
    TQelParamList lists(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    // The keys are the values stored in STATUS: the orders use "-" and "!", the log "+", "P" and
    // "!".
    const std::pair<const char*, const char*> states[] = {
        {"-", "Nowe, niewysłane"},       {"+", "Wysłane do NFZ"},          {"A", "Wysłane anulowanie"},
        {"!", "Pobrano dokument PDF"},   {"P", "Przyjęte przez NFZ"},      {"R", "Zrealizowane"},
        {"N", "Odrzucone przez NFZ"},    {"Z", "Anulowane w NFZ"}};
    for (const auto& [key, text] : states) lists.WriteAsString("StatusWyrobuMed", key, text);
    // With no WHERE clause the text goes to every row, which fits a table of one row, as the FIRST
    // 1 read above also assumes.
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = ?", {Variant(lists.GetParamText())});
    AddDemoPatientDeviceOrders(tr);
}

} // namespace qel

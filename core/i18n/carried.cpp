#include "core/i18n/i18n.h"

namespace core_i18n {
namespace {

struct Message {
  std::string_view id;
  std::string_view text;
};

// The kit's own words: message id in Czech, English text.
constexpr Message kKitEnglish[] = {
    {"Nastavení", "Settings"},
    {"Klávesové zkratky", "Keyboard shortcuts"},
    {"Nahlásit problém", "Report a problem"},
    {"Odhlásit se", "Sign out"},
    {"Změnit fotku", "Change photo"},
    {"Pás › Osoba", "Band › Person"},
    {"Osoba", "Person"},
    {"Hledat", "Search"},
    {"Hledat ({keys})", "Search ({keys})"},
    {"Smazat hledání", "Clear search"},
    {"Přiblížit", "Zoom in"},
    {"Oddálit", "Zoom out"},
    {"Původní velikost", "Actual size"},
    {"Hlášení bylo odesláno", "The report was sent"},
    {"Hlášení se nepodařilo odeslat", "The report could not be sent"},
    {"Hlášení se nepodařilo odeslat, přihlaste se znovu", "The report could not be sent, sign in again"},
    {"nikdo není přihlášen", "nobody is signed in"},
    {"Server neodpovídá.", "The server does not answer."},
    {"Certifikátu serveru tento počítač nevěří.", "This computer does not trust the server's certificate."},
    {"Tento server přihlášení pro aplikace nenabízí.", "This server does not offer sign-in for apps."},
    {"Přihlášení se nezdařilo.", "Sign-in failed."},
    {"Příliš mnoho pokusů.", "Too many tries."},
    {"Účet je na chvíli zamčený.", "The account is locked for a while."},
    {"Poskytovatel přihlášení odmítl.", "The sign-in provider refused."},
    {"Přihlášení nebylo dokončeno včas.", "Sign-in was not finished in time."},
    {"Nepodařilo se otevřít prohlížeč.", "The browser could not be opened."},
    {"Přihlášení se nepodařilo.", "Sign-in failed."},
    {"Přihlášení se nepodařilo uložit do úložiště systému.",
     "The sign-in could not be saved to the system's store."},
    {"Přihlášení proběhlo. Vraťte se do aplikace {}.", "You are signed in. Go back to {}."},
    {"Přihlásit se přes {}", "Sign in with {}"},
    {"Přihlásit se", "Sign in"},
    {"Jméno", "Name"},
    {"Heslo", "Password"},
    {"Kód z ověřovací aplikace", "Code from the authenticator app"},
    {"Ověřit", "Verify"},
    {"Zpět", "Back"},
    {"Nabídka", "Menu"},
    {"Zavřít", "Close"},
    {"Zrušit", "Cancel"},
    {"Hotovo", "Done"},
    {"Odeslat", "Send"},
    {"Uložit", "Save"},
    {"Skrýt", "Hide"},
    {"Kopírovat", "Copy"},
    {"Vložit", "Paste"},
    {"Vyjmout", "Cut"},
    {"Vybrat vše", "Select all"},
    {"Otevřít odkaz", "Open link"},
    {"Kopírovat odkaz", "Copy link"},
    {"Zkopírováno", "Copied"},
    {"Na nejnovější", "To the newest"},
    {"Napište zprávu", "Write a message"},
    {"Přiložit snímek obrazovky", "Attach a screenshot"},
    {"Mezerník", "Space"},
    {"Nahoru", "Up"},
    {"Dolů", "Down"},
    {"Vlevo", "Left"},
    {"Vpravo", "Right"},
    {"Papír", "Paper"},
    {"Bílý", "White"},
    {"Solarized světlý", "Solarized light"},
    {"Solarized tmavý", "Solarized dark"},
    {"GitHub tmavý", "GitHub dark"},
    {"Bez hesla", "No password"},
    {"Nová složka", "New folder"},
    {"Přejmenovat", "Rename"},
    {"Sdílet", "Share"},
    {"Obnovit plikant", "Restore files"},
    {"Štítek", "Label"},
    {"Uchování a blokace", "Retention and holds"},
    {"Blokovat", "Hold"},
    {"Historie", "History"},
    {"Přesunout", "Move"},
    {"Vytvořit", "Create"},
    {"Název", "Name"},
    {"Před hodinou", "An hour ago"},
    {"Včera", "Yesterday"},
    {"Před týdnem", "A week ago"},
    {"Před 3 týdny", "3 weeks ago"},
    {"Obnovit", "Restore"},
    {"Stav souborů kanálu z doby", "Channel files as of"},
    {"Bez pravidla", "No rule"},
    {"Žádné blokace", "No holds"},
    {"Celé místo", "Whole library"},
    {"Uvolnit", "Release"},
    {"Blokovat celé místo", "Hold whole library"},
    {"Uchování", "Retention"},
    {"Uchování knihovny", "Library retention"},
    {"Blokace", "Holds"},
    {"Důvod blokace", "Reason for hold"},
    {"Důvod", "Reason"},
    {"Knihovna", "Library"},
    {"Žádné složky", "No folders"},
    {"Kopírovat sem", "Copy here"},
    {"Přesunout sem", "Move here"},
    {"Kdokoli s odkazem", "Anyone with the link"},
    {"Zobrazit", "View"},
    {"Upravovat", "Edit"},
    {"Jen nahrávat", "Upload only"},
    {"Bez omezení", "No limit"},
    {"bez omezení", "no limit"},
    {"7 dní", "7 days"},
    {"30 dní", "30 days"},
    {"do {}", "until {}"},
    {"Odebrat", "Remove"},
    {"Přesto kopírovat odkaz", "Copy link anyway"},
    {"Kopírovat odkaz s důvodem", "Copy link with reason"},
    {"Může upravovat", "Can edit"},
    {"Může číst", "Can view"},
    {"Přidat", "Add"},
    {"Kdo s odkazem může", "Anyone with the link can"},
    {"Platnost", "Expires"},
    {"Důvěrné podle složky", "Confidential, from folder"},
    {"Důvěrné", "Confidential"},
    {"Lidé s přístupem", "People with access"},
    {"Přidat osobu nebo skupinu", "Add a person or group"},
    {"Oprávnění", "Permission"},
    {"Platné odkazy", "Active links"},
    {"Odkaz nejde vytvořit: {}", "Can't create the link: {}"},
    {"Odkaz chce důvod: {}", "The link needs a reason: {}"},
    {"Pozor: {}", "Warning: {}"},
    {"Vše", "All"},
    {"Obrázky", "Pictures"},
    {"Dokumenty", "Documents"},
    {"Ostatní", "Other"},
    {"Zrušit důvěrné", "Remove confidential"},
    {"Označit jako důvěrné", "Mark as confidential"},
    {"Moje plikant", "My files"},
    {"Stáhnout", "Download"},
    {"Další", "More"},
    {"Stáhnout tuto verzi", "Download this version"},
    {"Otevřít složku", "Open folder"},
    {"Zastavit synchronizaci", "Stop syncing"},
    {"Synchronizovat", "Sync"},
    {"Nahrát", "Upload"},
    {"Koš", "Bin"},
    {"Knihovny", "Libraries"},
    {"Trvale smazat", "Delete permanently"},
    {"Odstraněno", "Deleted"},
    {"Odstranil", "Deleted by"},
    {"Smaže se", "Deleted on"},
    {"Koš je prázdný", "The bin is empty"},
    {"Změněno", "Modified"},
    {"Změnil", "Modified by"},
    {"Velikost", "Size"},
    {"Žádné plikant", "No files"},
    {"Nechat tak", "Keep as is"},
    {"Kde", "Where"},
    {"škodlivý kód", "malicious code"},
    {"nezkontrolováno", "not scanned"},
    {"kontroluje se", "scanning"},
    {"Verze {version}, aktuální", "Version {version}, current"},
    {"Verze {version}", "Version {version}"},
    {", ze zařízení {d}", ", from device {d}"},
    {"Podezřelé změny vašich souborů od {when}", "Suspicious changes to your files since {when}"},
    {"Podezřelé změny od {when}, {}", "Suspicious changes since {when}, {}"},
    {"Plikant už takhle vypadaly", "The files already looked like this"},
    {"Obnoveno, změn: {c}", "Restored, changes: {c}"},
    {"Obnoveno, změn: {c}, kvůli obsazenému jménu se nevrátilo: {k}",
     "Restored, changes: {c}, not restored because the name was taken: {k}"},
    {"Editor neodpověděl.", "The editor did not respond."},
};

// The app's membership and status notices; each English id maps to itself.
constexpr std::string_view kAppEnglish[] = {
    "{who} joined",
    "{who} left",
    "{who} added {about}",
    "{who} removed {about}",
    "{who} renamed this",
    "{who} renamed this to {detail}",
    "{who} renamed the thread to {detail}",
    "{who} cleared the topic",
    "{who} set the topic to {detail}",
    "{who} is away",
    "{who} is away: {detail}",
    "{who} is back",
    "{who} does not want to be disturbed",
    "{who} does not want to be disturbed: {detail}",
};

void append_po_string(std::string& po, std::string_view text) {
  po.push_back('"');
  for (char c : text) {
    if (c == '"' || c == '\\')
      po.push_back('\\');
    po.push_back(c);
  }
  po.push_back('"');
}

// The catalogues are carried as PO text with CR LF line ends, one string a line.
template <class Pairs, class Id, class Text>
std::string po_text(const Pairs& pairs, Id id, Text text) {
  std::string po =
      "msgid \"\"\r\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\nLanguage: en\\n\"\r\n\r\n";
  for (const auto& pair : pairs) {
    po += "msgid ";
    append_po_string(po, id(pair));
    po += "\r\nmsgstr ";
    append_po_string(po, text(pair));
    po += "\r\n\r\n";
  }
  return po;
}

}  // namespace

std::vector<CatalogSource> kit_catalogs() {
  return {{"en",
           po_text(
               kKitEnglish, [](const Message& m) { return m.id; }, [](const Message& m) { return m.text; })}};
}

std::vector<CatalogSource> app_catalogs() {
  auto self = [](std::string_view m) { return m; };
  return {{"en", po_text(kAppEnglish, self, self)}};
}

}  // namespace core_i18n

/*
 * Builds a few small HTML pages from texts compiled into the program. serve() maps the path to a
 * page index and the request to a language index, and the two select one entry of kTexts, which is
 * set into a fixed HTML frame. The tables are tied together by position alone, so a page or
 * language must be added at the same place in each of them. There is no state between requests.
 */
#include "WebPages.h"

#include <cstring>

namespace kserver {
namespace {

// Both strings go into the HTML unescaped, so a '<' or '&' in them would have to be written as an
// entity.
struct PageText {
  const char* title;
  const char* line;
};

// The game's languages, in the order of its language files.
constexpr const char* kLanguages[] = {"en", "cn", "es", "fi", "id", "it", "pt", "vi"};
// Same order as kLanguages, but with the codes HTML expects; they differ only for Chinese, "cn"
// against "zh".
constexpr const char* kHtmlLang[] = {"en", "zh", "es", "fi", "id", "it", "pt", "vi"};
// The counts size kTexts, so a surplus entry there does not compile. A forgotten one does compile
// and leaves null pointers that serve() would use.
constexpr size_t kLanguageCount = std::size(kLanguages);
// A name's position here is the first index into kTexts.
constexpr const char* kPages[] = {"rate", "like", "follow", "feedback", "more-games"};
constexpr size_t kPageCount = std::size(kPages);

// [page][language]
constexpr PageText kTexts[kPageCount][kLanguageCount] = {
    {{"Rate Kestrune", "Thank you for playing! A rating in your app store helps other players find the fox."},
     {"为 Kestrune 评分", "感谢您的游玩！在应用商店里评分，能帮助更多玩家找到这只狐狸。"},
     {"Valora Kestrune", "¡Gracias por jugar! Una valoración en tu tienda de aplicaciones ayuda a otros jugadores a encontrar al zorro."},
     {"Arvioi Kestrune", "Kiitos pelaamisesta! Arvio sovelluskaupassa auttaa muita pelaajia löytämään ketun."},
     {"Beri nilai Kestrune", "Terima kasih sudah bermain! Penilaian di toko aplikasi membantu pemain lain menemukan si rubah."},
     {"Valuta Kestrune", "Grazie per aver giocato! Un voto nel tuo negozio di app aiuta altri giocatori a trovare la volpe."},
     {"Avalie Kestrune", "Obrigado por jogar! Uma avaliação na loja de aplicativos ajuda outros jogadores a encontrar a raposa."},
     {"Đánh giá Kestrune", "Cảm ơn bạn đã chơi! Một lượt đánh giá trên cửa hàng ứng dụng giúp người chơi khác tìm thấy chú cáo."}},
    {{"Like Kestrune", "Thanks for the like! News about new levels and gift codes appears here."},
     {"赞 Kestrune", "感谢您的点赞！新关卡和礼品码的消息会在这里发布。"},
     {"Me gusta Kestrune", "¡Gracias por tu me gusta! Aquí aparecerán noticias de nuevos niveles y códigos de regalo."},
     {"Tykkää Kestrunesta", "Kiitos tykkäyksestä! Uutiset uusista tasoista ja lahjakoodeista näkyvät täällä."},
     {"Sukai Kestrune", "Terima kasih atas dukunganmu! Berita level baru dan kode hadiah muncul di sini."},
     {"Mi piace Kestrune", "Grazie per il tuo mi piace! Qui trovi le novità su nuovi livelli e codici regalo."},
     {"Curta Kestrune", "Obrigado pela curtida! Novidades sobre novas fases e códigos de presente aparecem aqui."},
     {"Thích Kestrune", "Cảm ơn bạn đã thích! Tin tức về màn chơi mới và mã quà tặng sẽ xuất hiện ở đây."}},
    {{"Follow Kestrune", "Thanks for following! New levels and gift codes are announced here first."},
     {"关注 Kestrune", "感谢关注！新关卡和礼品码会最先在这里公布。"},
     {"Sigue a Kestrune", "¡Gracias por seguirnos! Los nuevos niveles y códigos de regalo se anuncian aquí primero."},
     {"Seuraa Kestrunea", "Kiitos seuraamisesta! Uudet tasot ja lahjakoodit kerrotaan ensin täällä."},
     {"Ikuti Kestrune", "Terima kasih sudah mengikuti! Level baru dan kode hadiah diumumkan di sini lebih dulu."},
     {"Segui Kestrune", "Grazie per seguirci! Nuovi livelli e codici regalo vengono annunciati qui per primi."},
     {"Siga Kestrune", "Obrigado por seguir! Novas fases e códigos de presente são anunciados aqui primeiro."},
     {"Theo dõi Kestrune", "Cảm ơn bạn đã theo dõi! Màn chơi mới và mã quà tặng được thông báo ở đây trước tiên."}},
    {{"Feedback", "Tell us what you think of Kestrune: the address is on the game's info screen."},
     {"意见反馈", "告诉我们您对 Kestrune 的看法：联系地址在游戏的信息界面中。"},
     {"Comentarios", "Cuéntanos qué te parece Kestrune: la dirección está en la pantalla de información del juego."},
     {"Palaute", "Kerro mielipiteesi Kestrunesta: osoite löytyy pelin tietonäkymästä."},
     {"Masukan", "Beri tahu kami pendapatmu tentang Kestrune: alamatnya ada di layar info permainan."},
     {"Commenti", "Dicci cosa pensi di Kestrune: l'indirizzo è nella schermata informazioni del gioco."},
     {"Opinião", "Diga o que acha de Kestrune: o endereço está na tela de informações do jogo."},
     {"Góp ý", "Hãy cho chúng tôi biết bạn nghĩ gì về Kestrune: địa chỉ có trong màn hình thông tin của trò chơi."}},
    {{"More games", "More games from the makers of Kestrune will appear here."},
     {"更多游戏", "Kestrune 制作团队的更多游戏将在这里展示。"},
     {"Más juegos", "Aquí aparecerán más juegos de los creadores de Kestrune."},
     {"Lisää pelejä", "Kestrunen tekijöiden muut pelit tulevat tänne."},
     {"Game lainnya", "Game lain dari pembuat Kestrune akan muncul di sini."},
     {"Altri giochi", "Qui compariranno altri giochi dei creatori di Kestrune."},
     {"Mais jogos", "Mais jogos dos criadores de Kestrune aparecerão aqui."},
     {"Thêm trò chơi", "Các trò chơi khác của nhà làm Kestrune sẽ xuất hiện ở đây."}},
};

// Lowers ASCII letters only and leaves other bytes alone, whatever the locale.
std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// "zh-CN", "pt_BR", "cn" -> an index into kLanguages, or -1.
int languageIndex(const std::string& tag) {
  // Region and script are dropped: "pt_BR" becomes "pt", index 6. A tag without a separator is
  // kept whole, since substr accepts npos as its length.
  std::string base = lower(tag.substr(0, tag.find_first_of("-_")));
  // Browsers send "zh" for Chinese, while the tables use the game's own "cn"; so "zh-CN" and "cn"
  // both give index 1.
  if (base == "zh") base = "cn";
  for (size_t i = 0; i < kLanguageCount; ++i) {
    if (base == kLanguages[i]) return static_cast<int>(i);
  }
  return -1;
}

// The first of the browser's languages that the game has; quality values
// are not weighed, browsers list the preferred first.
int fromAcceptLanguage(const std::string& header) {
  // For "fr-CH, pt;q=0.9, en" the first item gives -1, the second is cut to "pt" and returns 6,
  // and "en" is never looked at.
  size_t start = 0;
  while (start < header.size()) {
    size_t end = header.find(',', start);
    if (end == std::string::npos) end = header.size();
    std::string item = header.substr(start, end - start);
    // Cuts off the quality value; without a ';' the item stays whole.
    item = item.substr(0, item.find(';'));
    size_t first = item.find_first_not_of(' ');
    // An item that is empty or all spaces, as between two commas, is skipped. Once a non-space is
    // found, the search for the last one cannot fail either.
    if (first != std::string::npos) {
      int index = languageIndex(item.substr(first, item.find_last_not_of(' ') - first + 1));
      if (index >= 0) return index;
    }
    // Steps over the comma. After the last item this goes beyond the header's size and ends the
    // loop.
    start = end + 1;
  }
  return -1;
}

// Index into kPages for a path made of the prefix and a page name, or -1. The name must match
// exactly, case included.
int pageIndex(const std::string& path) {
  size_t prefix = std::strlen(WebPages::kPrefix);
  // Equality here also proves the path is at least as long as the prefix, which substr below needs
  // in order not to throw.
  if (path.compare(0, prefix, WebPages::kPrefix) != 0) return -1;
  std::string name = path.substr(prefix);
  // One trailing slash is forgiven: "rate/" counts as "rate", but "rate//" matches nothing.
  if (!name.empty() && name.back() == '/') name.pop_back();
  for (size_t i = 0; i < kPageCount; ++i) {
    if (name == kPages[i]) return static_cast<int>(i);
  }
  return -1;
}

// The "lang" parameter, else the browser's Accept-Language, else English.
int pickLanguage(const HttpRequest& request) {
  auto lang = request.params.find("lang");
  // A "lang" value the game does not have gives -1 too, and so falls through to the header just
  // like a missing one.
  int index = lang != request.params.end() ? languageIndex(lang->second) : -1;
  if (index < 0) index = fromAcceptLanguage(request.acceptLanguage);
  // Index 0 is English, so "en" has to stay first in the language tables.
  return index < 0 ? 0 : index;
}

}  // namespace

bool WebPages::serve(const HttpRequest& request, Reply& reply) {
  int page = pageIndex(request.path);
  // The reply is still untouched here, so the caller can let something else answer the path.
  if (page < 0) return false;
  int language = pickLanguage(request);
  const PageText& text = kTexts[page][language];
  reply.status = Reply::kOk;
  reply.contentType = "text/html; charset=utf-8";
  reply.cacheControl = "public, max-age=3600";
  // The same URL can answer in different languages, so a cache must keep a copy per
  // Accept-Language value. The "lang" parameter needs no such note, being part of the URL.
  reply.headers.emplace_back("Vary", "Accept-Language");
  // The request only chooses table indexes; none of its text is copied into the page. Starting
  // from a std::string is what makes the following + join the C strings.
  reply.body = std::string("<!DOCTYPE html>\n<html lang=\"") + kHtmlLang[language] +
               "\">\n<head><meta charset=\"utf-8\"><meta name=\"viewport\" "
               "content=\"width=device-width, initial-scale=1\">\n<title>" + text.title +
               "</title>\n<style>body{font-family:sans-serif;background:#f4ead2;color:#3b2a14;"
               "text-align:center;margin:3em 1em}h1{color:#c0561b}</style></head>\n<body><h1>" +
               text.title + "</h1>\n<p>" + text.line + "</p></body>\n</html>\n";
  return true;
}

}  // namespace kserver

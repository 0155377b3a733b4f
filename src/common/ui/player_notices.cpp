/*
 * Holds one process-wide board of player messages. Posting drops repeats by topic and then by text
 * before queueing, and taking removes from the front, so notices come out in posting order.
 */
#include "common/ui/player_notices.h"

#include <deque>
#include <functional>
#include <set>

namespace Harlune::Common::UI {
namespace {

struct Board {
    // Topics and texts stay here after their notice is taken, so repeats are refused until Reset.
    std::set<std::string, std::less<>> topics;
    std::set<std::string> texts;
    std::deque<std::string> queue;
};

Board& TheBoard() {
    static Board board;
    return board;
}

}  // namespace

bool PlayerNotices::Post(std::string_view topic, std::string text) {
    Board& board = TheBoard();
    // The topic is recorded even when its text proves a repeat, so WasPosted then returns true
    // although nothing was queued.
    if (!board.topics.emplace(topic).second) return false;
    // Two topics with the same words (the store's opening, then a save) are one notice.
    if (!board.texts.insert(text).second) return false;
    board.queue.push_back(std::move(text));
    return true;
}

std::optional<std::string> PlayerNotices::Take() {
    Board& board = TheBoard();
    if (board.queue.empty()) return std::nullopt;
    std::string text = std::move(board.queue.front());
    board.queue.pop_front();
    return text;
}

bool PlayerNotices::WasPosted(std::string_view topic) { return TheBoard().topics.contains(topic); }

void PlayerNotices::Reset() { TheBoard() = Board{}; }

}  // namespace Harlune::Common::UI

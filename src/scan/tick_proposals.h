#pragma once
// Where a reader of handwriting would come in: it looks at an answer's crop beside its key and
// proposes a tick, which the teacher confirms or changes. None is built; the scan window asks
// one when it is given one.

#include <QImage>
#include <QString>
#include <optional>

namespace vertikon {

enum class ProposedTick { Right, Wrong };

class TickProposer {
 public:
  virtual ~TickProposer() = default;
  // None: no proposal for that answer.
  virtual std::optional<ProposedTick> Propose(const QImage& crop, const QString& key) = 0;
};

}  // namespace vertikon

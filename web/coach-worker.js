// The coach's search, off the page's thread: the page posts the player's view
// with the turn it is for (or the finished round's turns with the number of
// its question), and gets back the best card and the coach's words for it.
// The page drops an answer whose turn has ended or whose question is not the
// last; this side only answers, in order.
'use strict';

importScripts('trevanta-coach.js');
const ready = createTrevantaCoach();

self.onmessage = async (event) => {
  const coach = await ready;
  const { kind, turn, asked, view, turns } = event.data;
  if (kind === 'hint') {
    const answer = coach.ccall('coach_hint', 'string', ['string'], [view]);
    const cut = answer.indexOf('\n');
    self.postMessage({
      kind, turn, card: cut > 0 ? Number(answer.slice(0, cut)) : -1, text: cut > 0 ? answer.slice(cut + 1) : '',
    });
  } else if (kind === 'lookBack') {
    self.postMessage({ kind, asked, text: coach.ccall('coach_look_back', 'string', ['string'], [turns]) });
  }
};

// Rows of the calculation lead to the answers behind them: the task's chat opens with the question named
// in the query, and once its messages are there the answer is scrolled into view and highlighted.
import { useEffect, useRef } from 'react';
import { events, getState, useSelector } from '@quorvanta/util';
import { useRouter } from '@quorvanta/web-hooks';
import { calculationEvents } from '@quorvanta/feature/taxcalculation';
import { yearsSelectors, type YearsRoot } from '@quorvanta/feature/years';

/** The query key naming the question whose answer a task's chat should show. */
export const ANSWER_QUERY_KEY = 'antwort';

/** Follows the calculation's answer links (mounted once inside the router). */
export function AnswerLinkFollower(): null {
  const router = useRouter();
  const routerRef = useRef(router);
  routerRef.current = router;
  useEffect(
    () =>
      calculationEvents.on('calculation.openAnswer', ({ yearId, taskId, questionId }) => {
        routerRef.current.push({
          pattern: '/jahr/[yearId]/abschnitt/[taskId]',
          params: { yearId: yearsSelectors.getYearParam(getState<YearsRoot>(), yearId), taskId },
          query: { [ANSWER_QUERY_KEY]: questionId },
        });
      }),
    [],
  );
  return null;
}

/** The newest answer the user gave to the question, among the task's loaded messages. */
export function answerToQuestion(state: YearsRoot, yearId: string, taskId: string, questionId: string) {
  const entry = state.years.yearIndex[yearId]?.taskIndex[taskId];
  if (!entry) return undefined;
  return entry.messageIds
    .map((id) => entry.messageIndex[id])
    .findLast((message) => message?.role === 'user' && message.nodeId === questionId);
}

/** Scrolls the task's chat to the answer of `questionId` once it is loaded (once per question). */
export function useShowAnswer(yearId: string | undefined, taskId: string | undefined, questionId: string | null) {
  const answerId = useSelector((state: YearsRoot) =>
    yearId && taskId && questionId ? answerToQuestion(state, yearId, taskId, questionId)?.id : undefined,
  );
  const shown = useRef<string | undefined>(undefined);
  useEffect(() => {
    if (!answerId || shown.current === answerId) return undefined;
    // The list draws the loaded messages first.
    const timer = setTimeout(() => {
      shown.current = answerId;
      void events.emit('chat.scrollToMessage', { messageId: answerId });
      void events.emit('chat.message.highlight', { messageId: answerId });
    }, 300);
    return () => clearTimeout(timer);
  }, [answerId]);
}

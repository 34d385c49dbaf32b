// The input bar at the bottom of the chat: the widget of the open question's request type, rebuilt for
// every question, sliding in once the question is on screen.
import { useEffect, useState } from 'react';
import { InfoBox } from '@quorvanta/design-system';
import type { BotRequest } from '@quorvanta/feature/chat';
import { events, useTranslation } from '@quorvanta/util';
import { TextAnswer } from './widgets/TextAnswer';
import { DateAnswer } from './widgets/DateAnswer';
import { SearchAnswer } from './widgets/SearchAnswer';
import { FreeTextAnswer } from './widgets/FreeTextAnswer';
import { FormAnswer } from './widgets/FormAnswer';
import { DocumentAnswer } from './widgets/DocumentAnswer';

/** Request types answered inside the list, under the question. */
export const IN_LIST_TYPES = new Set<BotRequest['type']>(['multiSelect', 'multipleChoice', 'batch', 'yesNo']);

/** Whether the request is answered in the input bar. */
export const usesInputBar = (request: BotRequest | undefined): request is BotRequest =>
  Boolean(request?.type) && request!.type !== 'action' && !IN_LIST_TYPES.has(request!.type);

const SLIDE_IN_MS = 350;

function Widget({ request, partner }: { request: BotRequest; partner?: boolean }) {
  const t = useTranslation().InputBar;
  switch (request.type) {
    case 'text':
    case 'number':
      return <TextAnswer request={request} partner={partner} />;
    case 'date':
    case 'timespan':
      return <DateAnswer request={request} />;
    case 'autocomplete':
    case 'address':
      return <SearchAnswer request={request} />;
    case 'form':
      return <FormAnswer request={request} />;
    case 'chat':
      return <FreeTextAnswer request={request} />;
    case 'document':
      return <DocumentAnswer request={request} />;
    default:
      return <InfoBox variant="warning">{t.fallbackWarningWeb()}</InfoBox>;
  }
}

export function InputBar({ request, partner }: { request: BotRequest; partner?: boolean }) {
  const [sending, setSending] = useState(false);
  useEffect(() => events.on('message.send', () => setSending(true)), []);
  useEffect(() => {
    const timer = setTimeout(() => void events.emit('inputBarAnimation.complete'), SLIDE_IN_MS);
    return () => clearTimeout(timer);
  }, []);
  return (
    <div className={`qv-input-bar${sending ? ' qv-input-bar--sending' : ''}`}>
      <Widget request={request} partner={partner} />
    </div>
  );
}

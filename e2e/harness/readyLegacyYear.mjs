// Answers the bot chat of a legacy tax year (version-1 routes) over the back end's API with the answers of
// the known case, until the chat has its final message. Plain JavaScript, like readyYear.mjs.
import { KNOWN_CASE } from './readyYear.mjs';

/** The bot message waiting for an answer: the last one with a request other than a client action. */
function openQuestion(messages) {
  for (let i = messages.length - 1; i >= 0; i--) {
    const message = messages[i];
    if (message.response) return undefined;
    if (message.request && message.request.type !== 'action') return message;
  }
  return undefined;
}

const ended = (messages) => messages.some((m) => m.message?.type === 'final');

/**
 * Walks the legacy year `taxYear` of the signed-in user `userId` to its final message and answers the
 * bot's id (the year's id). `email` answers an address question.
 */
export async function answerLegacyYearToEnd({ apiUrl, accessToken, userId, taxYear = 2020, email }) {
  const call = async (method, path, body) => {
    const response = await fetch(`${apiUrl}/${path}`, {
      method,
      headers: { Authorization: `Bearer ${accessToken}`, 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    if (!response.ok) throw new Error(`${method} ${path}: ${response.status} ${text}`);
    return text ? JSON.parse(text) : {};
  };
  const { bots } = await call('GET', 'bots');
  const bot = bots.find((candidate) => candidate.year === taxYear);
  if (!bot) throw new Error(`no legacy bot of ${taxYear} among ${bots.map((b) => b.year).join(', ')}`);
  const page = () => call('GET', `messages?bot_id=${bot.id}&count=99999&user_id=${userId}`);
  let { messages } = await page();
  for (let step = 0; step < 200 && !ended(messages); step++) {
    const question = openQuestion(messages);
    if (!question) throw new Error(`${bot.id}: no open question and no end`);
    const [section, node] = question.nodeId.split('.');
    const known = KNOWN_CASE[section]?.[node];
    const value = known ?? (question.request.format === 'email' ? email : undefined);
    if (value === undefined) throw new Error(`no answer for ${question.nodeId}`);
    await call('POST', 'chat?autopilot=false', {
      message: {
        id: crypto.randomUUID(),
        botId: bot.id,
        from: userId,
        to: bot.id,
        response: { id: question.request.responseId, value },
      },
    });
    ({ messages } = await page());
  }
  if (!ended(messages)) throw new Error(`the chat of ${taxYear} has no final message after every answer`);
  return bot.id;
}

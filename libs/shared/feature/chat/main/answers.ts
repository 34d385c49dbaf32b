// Turning an answer into the user message that is posted: the shape check of the value, the display
// text, the machine value and the content, for both generations.
import {
  type Address,
  type BotRequest,
  type Form,
  type Line,
  type Message,
  type MessageOfTask,
  type OnlyMessage,
  type RequestOption,
  EditState,
} from '@quorvanta/api';
import { euro, getTranslations, iban, numberFormat, socialId } from '@quorvanta/util';

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' &&
  value !== null &&
  !Array.isArray(value) &&
  Object.getPrototypeOf(value) === Object.prototype;

const NUMBER_TEXT = /^[\s\d.,+-]*$/;

/** Whether the value has the shape the request type needs; a check that throws counts as a failure. */
export function isValueOfRequestShape(type: BotRequest['type'], value: unknown): boolean {
  try {
    switch (type) {
      case 'timespan':
        return isPlainObject(value) && typeof value.from === 'string' && typeof value.to === 'string';
      case 'number':
        return (
          (typeof value === 'number' && Number.isFinite(value)) ||
          (typeof value === 'string' && NUMBER_TEXT.test(value))
        );
      case 'form':
        return isPlainObject(value);
      case 'autocomplete':
        return typeof value === 'object' && value !== null && Boolean((value as { value?: unknown }).value);
      case 'multipleChoice':
        return value !== undefined && value !== null && value !== '';
      case 'text':
        return typeof value === 'string';
      default:
        return true;
    }
  } catch {
    return false;
  }
}

// "<", ">", "{" and "}" would be read as markup or template placeholders by the views.
const ENCODED = /[<>{}]/g;
const DECODABLE = /#x([0-9a-fA-F]{4});/g;

export const encodeDisplayText = (text: string): string =>
  text.replace(ENCODED, (character) => `#x${character.charCodeAt(0).toString(16).toUpperCase().padStart(4, '0')};`);

export const decodeDisplayText = (text: string): string =>
  text.replace(DECODABLE, (_, hex: string) => String.fromCharCode(parseInt(hex, 16)));

/** A number answer as sent: "." removed and the first "," read as decimal sign; unreadable gives 0. */
function numberValue(value: unknown): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : 0;
  const number = Number(
    String(value ?? '')
      .replace(/\./g, '')
      .replace(',', '.')
      .trim(),
  );
  return Number.isFinite(number) ? number : 0;
}

const MAX_SHOWN_DECIMALS = 3;

function numberText(request: BotRequest, value: unknown): string {
  const number =
    typeof value === 'number'
      ? value
      : Number(
          String(value ?? '')
            .replace(/\./g, '')
            .replace(/,/g, '.')
            .trim(),
        );
  const shown = Number.isFinite(number) ? number : 0;
  const text =
    request.decimals !== undefined
      ? numberFormat(request.decimals).format(shown)
      : new Intl.NumberFormat('de-DE', { maximumFractionDigits: MAX_SHOWN_DECIMALS }).format(shown);
  return request.unit ? `${text} ${request.unit}` : text;
}

const optionByText = (options: readonly RequestOption[] | undefined, text: unknown) =>
  options?.find((option) => option.text === text);

const chosenTexts = (value: unknown): unknown[] => (Array.isArray(value) ? value : [value]);

const UPPER_WITHOUT_SPACE_FORMATS = new Set(['phone', 'iban', 'bic', 'socialNumber']);

/** The text shown in the answer's bubble; undefined for the types whose content says it otherwise. */
export function displayText(request: BotRequest, value: unknown): string | undefined {
  switch (request.type) {
    case 'multipleChoice':
      return String(value ?? '');
    case 'multiSelect': {
      const texts = chosenTexts(value).map(String);
      return texts.length === 1 ? texts[0] : texts.map((text) => `- ${text}`).join('\n');
    }
    case 'number':
      return numberText(request, value);
    case 'timespan': {
      const { from, to } = value as { from: string; to: string };
      const t = getTranslations();
      return `${t.from()} ${from} ${t.till()} ${to}`;
    }
    case 'autocomplete':
      return String((value as { valueText?: unknown }).valueText ?? '');
    case 'form':
      return 'Lohnsteuerbescheinigung';
    case 'document':
    case 'chat':
    case 'batch':
    case 'address':
      return undefined;
    case 'text':
      if (request.format === 'iban') return iban(String(value)).trim();
      if (request.format === 'socialNumber') return socialId(String(value)).trim().toUpperCase();
      return value === undefined || value === null ? '' : String(value);
    default:
      return value === undefined || value === null ? '' : String(value);
  }
}

/** The machine value of the answer as the back end reads it. */
export function responseValue(request: BotRequest, value: unknown): unknown {
  switch (request.type) {
    case 'number': {
      const number = numberValue(value);
      return number === 0 ? 0 : number;
    }
    case 'autocomplete':
      return (value as { value?: unknown }).value;
    case 'address':
      return (value as { address?: Address }).address;
    case 'multipleChoice':
      return optionByText(request.options, value)?.value ?? value;
    case 'multiSelect':
      return chosenTexts(value).map((text) => optionByText(request.options, text)?.value);
    case 'yesNo':
      if (value === request.yes?.text) return request.yes?.value;
      if (value === request.no?.text) return request.no?.value;
      return undefined;
    case 'text':
      return request.format && UPPER_WITHOUT_SPACE_FORMATS.has(request.format)
        ? String(value).replace(/\s+/g, '').toUpperCase()
        : value;
    default:
      return value;
  }
}

/** Each line followed by its sub-lines, depth first. */
function linesDepthFirst(lines: readonly Line[] = []): Line[] {
  return lines.flatMap((line) => [line, ...linesDepthFirst(line.subLines)]);
}

function formContent(request: BotRequest, value: Record<string, unknown>): Form {
  return {
    header: request.formHeader ?? '',
    subTitle: request.formSubTitle ?? '',
    title: request.formTitle ?? '',
    values: linesDepthFirst(request.lines).map((line) => {
      const entered = value[line.id];
      const shown =
        line.type === 'static'
          ? line.value
          : entered === undefined || entered === null || entered === ''
            ? ''
            : euro(entered as number | string).replace('\u00a0', ' ');
      return { prefix: line.prefix, label: line.title, shortLabel: line.shortTitle, value: shown };
    }),
  };
}

function reactionOf(request: BotRequest, question: OnlyMessage | undefined, value: unknown): OnlyMessage['reaction'] {
  if (request.type === 'batch') return value as OnlyMessage['reaction'];
  if (request.type === 'multipleChoice' && question?.vastData !== undefined)
    return optionByText(request.options, value)?.preselected ? 'accepted' : 'denied';
  return undefined;
}

/** The visible content of the answer. */
export function answerContent(request: BotRequest, question: OnlyMessage | undefined, value: unknown): OnlyMessage {
  const t = getTranslations();
  const partner = question?.partner !== undefined ? { partner: question.partner } : {};
  if (request.type === 'document') {
    const ids = (value as { documentIds?: number[] } | undefined)?.documentIds ?? [];
    return ids.length
      ? { type: 'gallery', documentIds: ids, ...partner }
      : { type: 'text', text: t.noDocumentsUploaded(), ...partner };
  }
  if (request.type === 'chat') {
    const { text, documentIds = [] } = (value ?? {}) as { text?: string; documentIds?: number[] };
    if (text) return { type: 'text', text: encodeDisplayText(text), ...partner };
    return {
      type: 'text',
      text: documentIds.length ? t.documentsUploaded(documentIds.length) : t.noDocumentsUploaded(),
      ...partner,
    };
  }
  const shown = displayText(request, value);
  const content: OnlyMessage = { type: request.type as OnlyMessage['type'], ...partner };
  if (shown !== undefined) content.text = request.type === 'batch' ? shown : encodeDisplayText(shown);
  if (question?.vastDocumentType !== undefined) content.vastDocumentType = question.vastDocumentType;
  if (question?.vastData !== undefined) content.vastData = question.vastData;
  const reaction = reactionOf(request, question, value);
  if (reaction) content.reaction = reaction;
  if (request.type === 'address') content.address = (value as { address?: Address }).address;
  if (request.type === 'form') content.form = formContent(request, value as Record<string, unknown>);
  return content;
}

const newId = (): string => crypto.randomUUID();

/** The answer to a task message's question. */
export function buildTaskAnswer(question: MessageOfTask, request: BotRequest, value: unknown): MessageOfTask {
  return {
    id: newId(),
    timestamp: new Date().toISOString(),
    role: 'user',
    ...(question.nodeId !== undefined && { nodeId: question.nodeId }),
    message: answerContent(request, question.message, value),
    response: { value: responseValue(request, value) },
  };
}

// Characters the legacy back end stores as they are; anything else becomes "_".
const LEGACY_ALLOWED_RANGES: readonly [number, number][] = [
  [0x0a, 0x0d],
  [0x20, 0x7e],
  [0xa1, 0xac],
  [0xae, 0xb3],
  [0xb5, 0xb7],
  [0xb9, 0xbb],
  [0xbf, 0xff],
  [0x152, 0x153],
  [0x160, 0x161],
  [0x178, 0x178],
  [0x17d, 0x17e],
  [0x20ac, 0x20ac],
];

const isLegacyAllowed = (code: number) => LEGACY_ALLOWED_RANGES.some(([low, high]) => code >= low && code <= high);

function cleanLegacyText(text: string): string {
  let cleaned = '';
  for (const character of text) cleaned += isLegacyAllowed(character.codePointAt(0)!) ? character : '_';
  return cleaned.trim();
}

/** Every text at any depth of plain objects and lists, cleaned for the legacy back end. */
export function cleanLegacyValue<T>(value: T): T {
  if (typeof value === 'string') return cleanLegacyText(value) as T;
  if (Array.isArray(value)) return value.map(cleanLegacyValue) as T;
  if (isPlainObject(value))
    return Object.fromEntries(Object.entries(value).map(([key, inner]) => [key, cleanLegacyValue(inner)])) as T;
  return value;
}

/** The answer to a legacy bot message's question; NEW while the chat is in edit mode. */
export function buildLegacyAnswer(
  question: Message,
  request: BotRequest,
  value: unknown,
  inEditMode: boolean,
): Message {
  const message = answerContent(request, question.message, value);
  let response: Message['response'] = { id: request.responseId, value: responseValue(request, value) };
  if (message.type !== 'multipleChoice' && message.type !== 'multiSelect') response = cleanLegacyValue(response);
  return {
    id: newId(),
    timestamp: new Date().toISOString(),
    from: question.to,
    to: question.from,
    botId: question.botId,
    ...(question.version !== undefined && { version: question.version }),
    ...(question.nodeId !== undefined && { nodeId: question.nodeId }),
    ...(question.sectionId !== undefined && { sectionId: question.sectionId }),
    message,
    response,
    ...(inEditMode && { editState: EditState.NEW }),
  };
}

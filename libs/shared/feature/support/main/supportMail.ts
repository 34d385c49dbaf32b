// Support messages of signed-out users go out through the user's own mail program.

export interface SupportMail {
  address: string;
  subject: string;
  body: string;
}

/** Mail programs expect CRLF line breaks in a mailto body; everything else is percent-encoded as UTF-8. */
const encodeMailField = (text: string): string => encodeURIComponent(text.replace(/\r?\n/g, '\r\n'));

export function supportMailLink({ address, subject, body }: SupportMail): string {
  return `mailto:${encodeURIComponent(address).replace('%40', '@')}?subject=${encodeMailField(subject)}&body=${encodeMailField(body)}`;
}

export interface ReadyLegacyYearOptions {
  apiUrl: string;
  accessToken: string;
  userId: string;
  /** The legacy year to answer; 2020 unless given. */
  taxYear?: number;
  /** The account's address, for a question that asks for it. */
  email?: string;
}

/** Answers the legacy year's bot chat over the API until its final message; answers the bot's id. */
export function answerLegacyYearToEnd(options: ReadyLegacyYearOptions): Promise<string>;

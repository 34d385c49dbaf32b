// The request records the answer pipelines read. They mirror the chat model's records field for
// field, so the chat model can take these declarations over (or replace them by its own) unchanged.

export type RequestType =
  | 'text'
  | 'number'
  | 'date'
  | 'timespan'
  | 'address'
  | 'autocomplete'
  | 'multipleChoice'
  | 'multiSelect'
  | 'yesNo'
  | 'form'
  | 'document'
  | 'chat'
  | 'batch'
  | 'action';

export interface RequestOption {
  text: string;
  value?: unknown;
  preselected?: boolean;
  description?: string;
  /** In a multiple selection: the option that stands for none of the others. */
  emptyChoice?: boolean;
}

export interface Line {
  id: string;
  /** "static" lines carry a fixed `value`. */
  type?: string;
  prefix?: string;
  title?: string;
  shortTitle?: string;
  /** Shown after the amount field, e.g. "€" or "Tage". */
  suffix?: string;
  value?: string | number;
  subLines?: Line[];
}

export interface Address {
  street?: string;
  number?: string;
  numberAddition?: string;
  supplement?: string;
  zip?: string;
  city?: string;
  state?: string;
  country?: string;
  countryLong?: string;
  latitude?: number;
  longitude?: number;
}

export interface ClientAction {
  type: string;
  payload?: unknown;
}

export interface DatePatternField {
  format?: string;
}

/** The question a bot message carries; every type-specific field is optional. */
export interface BotRequest {
  type: RequestType;
  responseId?: string;
  messageId?: string;
  checkType?: string;
  suggestions?: { value: unknown }[];
  placeholder?: string;
  /** Sub-kind of "text" and the date pattern of "date". */
  format?: string;
  // text
  uppercase?: boolean;
  withoutWhitespace?: boolean;
  minLength?: number;
  maxLength?: number;
  // number (`minimum`/`maximum` of "date" are date texts or day offsets)
  decimals?: number;
  unit?: string;
  minimum?: number | string;
  maximum?: number | string;
  // timespan
  from?: DatePatternField;
  to?: DatePatternField;
  // choices
  options?: RequestOption[];
  multipleChoiceType?: string;
  yes?: RequestOption;
  no?: RequestOption;
  // search and address
  autocompleteType?: string;
  addressValidation?: 'strict' | 'tolerant';
  // form
  lines?: Line[];
  formHeader?: string;
  formTitle?: string;
  formSubTitle?: string;
  subtype?: string;
  // document
  single?: boolean;
  optional?: boolean;
  // action
  actions?: ClientAction[];
}

/** Request fields only client-built requests carry (forms outside the chat). */
export interface ClientPipelineOptions {
  /** IBAN: accept IBANs of any country. */
  allowForeign?: boolean;
  /** Address parts: apply the full rules (default true). */
  isStrict?: boolean;
  /** Address parts: the address lies outside Germany (default false). */
  isForeignCountry?: boolean;
}

/** The request types and "generic", for inputs that need no checks. */
export type PipelineTypes = RequestType | 'generic';

/** What a pipeline is built from: a bot's request, or one the client builds for its own forms. */
export type PipelineRequest = Omit<BotRequest, 'type'> & ClientPipelineOptions & { type: PipelineTypes };
